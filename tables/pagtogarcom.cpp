/*
 * Pays waiters from the service charge collected since the cash register opened. lerServico lists
 * the service-bearing payments and totalServico takes the net service share of each in double
 * precision. LerPagamentos sums the waiters' payments and converts the difference to cents for
 * m_restante. Choosing a waiter validates the value and then runs a unit that writes the payment
 * and queues its receipt in one transaction, repeated on conflicts between stations.
 * GravarPagamento holds every waiter row while it rechecks one payment per opening and the
 * remainder before inserting.
 */
#include "tables/pagtogarcom.h"
#include "ui_pagtogarcom.h"

#include "access/formatadores.h"
#include "access/keypad.h"
#include "core/codigos.h"
#include "core/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/login.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/repeticao.h"
#include "core/transacao.h"
#include "data/qu_config.h"
#include "data/qu_despesas.h"
#include "data/qu_impressao.h"
#include "printing/filaimpressaojanela.h"
#include "printing/impressao.h"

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
constexpr int kDinheiro = 1;
const QString kTitulo = QString::fromUtf8("Pagar Garçom");

// Columns of the waiter-payments list.
enum : int { PagIdUsuario = 0, PagHorario = 4, PagValor = 5 };

// The payments since the opening that carry a service charge; amounts as numbers (the
// view formats them); cancelled orders owe no service.
bool lerServico(qint64 desde, QSqlQueryModel *modelo)
{
    // Uses the default connection.
    QSqlQuery q;
    // Payments strictly after the opening moment, with a positive service charge, whose order is
    // not in the cancelled statuses, oldest first. The column order (order, mode, total, service,
    // payment) is what totalServico and the delegates index.
    q.prepare(QStringLiteral(
        "SELECT pedido.id_pedido as Pedido, formapagto.modopagto as Modo, pedido.total as 'Total (R$)', "
        "pedido.servico as 'Serviços (R$)', formapagto.valor as 'Pagto (R$)' from pedido "
        "INNER join formapagto on pedido.id_pedido=formapagto.id_pedido "
        "WHERE formapagto.data>:horario and servico>0 and pedido.status not in (")
              + StatusPedido::anuladosSql() + QStringLiteral(") order by formapagto.data"));
    q.bindValue(QStringLiteral(":horario"), desde);
    if (!q.exec()) {
        // On failure the model is emptied, so the service total then comes out as 0.
        modelo->clear();
        return false;
    }
    modelo->setQuery(q);
    return true;
}

// What the active waiters were paid since the opening; false when the statement failed.
bool lerPagoGarcons(qint64 desde, Dinheiro *pago)
{
    QSqlQuery q;
    // coalesce gives 0 when no payment exists. Only active users of the waiter type (the same
    // value as kGarcom) are counted.
    q.prepare(QStringLiteral("select coalesce(sum(pagtoentregador.valor), 0) from usuario inner join pagtoentregador "
                             "on usuario.id_usuario=pagtoentregador.id_entregador "
                             "where ativo=1 and tipo=64 and pagtoentregador.horario>:horario"));
    q.bindValue(QStringLiteral(":horario"), desde);
    if (!q.exec() || !q.next()) {
        qCWarning(lcTables) << "PagtoGarcom" << textoErro(q.lastError());
        return false;
    }
    *pago = Dinheiro::deVariant(q.value(0));
    return true;
}
} // namespace

PagtoGarcom::PagtoGarcom(QWidget *parent)
    : QDialog(parent), ui(new Ui::PagtoGarcom), modeloGarcons(new QSqlQueryModel(this)),
      modeloServico(new QSqlQueryModel(this)), modeloPagtoGarcom(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());

    // Active users of the waiter type. If the read fails the combo holds only the placeholder.
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT nome, id_usuario from usuario where ativo=1 and tipo=:tipo"));
    q.bindValue(QStringLiteral(":tipo"), kGarcom);
    if (q.exec())
        modeloGarcons->setQuery(q);
    else
        qCWarning(lcTables) << "PagtoGarcom" << textoErro(q.lastError());
    // Id 0 marks "no waiter chosen".
    ui->comboBox_garcom->addItem(QString::fromUtf8("Escolha o garçom"), 0);
    for (int r = 0; r < modeloGarcons->rowCount(); ++r)
        ui->comboBox_garcom->addItem(modeloGarcons->index(r, 0).data().toString(), modeloGarcons->index(r, 1).data());

    // Read once; all later totals and the remainder check in GravarPagamento use this value.
    taxaCartao = QueryUtility::LerConfigNumero(TagConfig::TaxaAdmCartao);
    ui->label_taxacartao->setText(QString::fromUtf8("Taxa adm. de Cartão:%1%").arg(taxaCartao));
}

PagtoGarcom::~PagtoGarcom()
{
    delete ui;
}

// Sums each payment's share of the service charge: service × payment / (total + service). For
// example, with total 100, service 10 and payment 110, the share is 10. When the mode is not cash,
// a 5% fee makes it 9.5.
double PagtoGarcom::totalServico(const QAbstractItemModel *servico, int taxaCartao)
{
    double total = 0;
    for (int r = 0; r < servico->rowCount(); ++r) {
        const double t = servico->index(r, 2).data().toDouble();
        const double s = servico->index(r, 3).data().toDouble();
        const double p = servico->index(r, 4).data().toDouble();
        // Rows with no total and no service add nothing and never divide by zero.
        if (t + s <= 0)
            continue;
        double parte = s * p / (t + s);
        // Every payment that is not cash pays the administration fee.
        if (servico->index(r, 1).data().toInt() != kDinheiro)
            parte = parte * (100 - taxaCartao) / 100.0;
        total += parte;
    }
    return total;
}

// Must run first: it sets abertura, the printer and the net total that LerPagamentos and
// GravarPagamento use.
void PagtoGarcom::setAbertura(Login *login, qint64 momento)
{
    conexao = login;
    abertura = QDateTime::fromSecsSinceEpoch(momento);
    ui->label_abertura->setText(
        QStringLiteral("Abertura de caixa: %1").arg(abertura.toString(QStringLiteral("dd/MM/yy hh:mm"))));
    // The receipt printer of this host.
    impressoraRecibo = QueryUtility::LerLugarPrt(kLugarRecibo, hostname);

    if (!lerServico(momento, modeloServico))
        qCWarning(lcTables) << "PagtoGarcom" << textoErro(modeloServico->lastError());
    // The total is fixed here; LerPagamentos reuses it instead of reading the service again.
    m_totalServico = totalServico(modeloServico, taxaCartao);
    ui->tableView_pagto->setModel(modeloServico);
    ui->tableView_pagto->setItemDelegateForColumn(1, new ModoPagtoDelegate(this));
    for (int c = 2; c <= 4; ++c)
        ui->tableView_pagto->setItemDelegateForColumn(c, new NumberFormatDelegate(this));
    LerPagamentos();
}

// Rereads the payments, attaches the model once with its delegates, and derives the remainder.
void PagtoGarcom::LerPagamentos()
{
    QSqlQuery q;
    // The condition on pagtoentregador.horario keeps only waiters with a payment after the
    // opening.
    q.prepare(QStringLiteral(
        "select id_usuario,username as UserName,nome as Nome, pagtoentregador.user_caixa as Caixa, "
        "pagtoentregador.horario as Horário, pagtoentregador.valor as 'Valor (R$)' "
        "from usuario left join pagtoentregador on usuario.id_usuario=pagtoentregador.id_entregador "
        "where ativo=1 and tipo=64 and pagtoentregador.horario>:horario order by pagtoentregador.horario"));
    q.bindValue(QStringLiteral(":horario"), abertura.toSecsSinceEpoch());
    if (q.exec())
        modeloPagtoGarcom->setQuery(q);
    else
        qCWarning(lcTables) << "PagtoGarcom" << textoErro(q.lastError());
    if (ui->tableView_garcom->model() != modeloPagtoGarcom) {
        ui->tableView_garcom->setModel(modeloPagtoGarcom);
        // The moment in the station's time, whatever the database server's zone.
        ui->tableView_garcom->setItemDelegateForColumn(PagHorario, new DateFormatDelegate(this));
        ui->tableView_garcom->setItemDelegateForColumn(PagValor, new NumberFormatDelegate(this));
    }
    // The user id and username columns stay for the duplicate check but are hidden.
    ui->tableView_garcom->hideColumn(0);
    ui->tableView_garcom->hideColumn(1);
    ui->tableView_garcom->resizeColumnsToContents();

    Dinheiro pago;
    for (int r = 0; r < modeloPagtoGarcom->rowCount(); ++r)
        pago += Dinheiro::deVariant(modeloPagtoGarcom->index(r, PagValor).data());
    // In cents: what is left below half a cent is paid.
    const Dinheiro total = Dinheiro::reais(m_totalServico);
    const Dinheiro restante = total - pago;
    // m_restante is held in reais, already rounded to cents.
    m_restante = restante.emReais();
    ui->label_restante->setText(QStringLiteral("Restante a pagar: R$ %1").arg(restante.texto()));
    ui->tableView_pagto->resizeColumnsToContents();
    ui->label_totalPagto->setText(QString::fromUtf8("Total Taxa (líquido): R$%1").arg(total.texto()));
}

// Runs on each combo pick. Each failed check shows a message and writes nothing.
void PagtoGarcom::on_comboBox_garcom_activated(int)
{
    idGarcom = ui->comboBox_garcom->currentData().toInt();
    if (idGarcom == 0)
        return;
    // Refuses a waiter already in the list as last read; GravarPagamento checks again under its
    // lock.
    for (int r = 0; r < modeloPagtoGarcom->rowCount(); ++r) {
        if (modeloPagtoGarcom->index(r, PagIdUsuario).data().toInt() == idGarcom) {
            QMessageBox::information(this, kTitulo, QStringLiteral("Pagamento já foi efetuado!!!"));
            return;
        }
    }
    if (m_restante <= 0) {
        QMessageBox::information(this, kTitulo, QString::fromUtf8("A taxa de serviço do dia já foi paga!!!"));
        return;
    }
    // The moment the waiter was chosen, used for the receipt's print entry.
    const qint64 momento = Relogio::agoraSegundos();

    double valor = m_restante;
    Keypad teclado;
    teclado.setValor(&valor);
    teclado.setModal(true);
    teclado.exec();
    // Rounded to cents before the checks, so the comparisons and the record use the value as it
    // will be shown.
    valor = Dinheiro::reais(valor).emReais();
    if (valor <= 0) {
        QMessageBox::critical(this, kTitulo, QString::fromUtf8("Valor não pode ser 0!!!"));
        return;
    }
    if (valor > m_restante) {
        QMessageBox::critical(this, kTitulo, QStringLiteral("Valor superior ao restante do dia!!!"));
        return;
    }
    if (!confirma(QString::fromUtf8("Pagamento Garçom"),
                  QStringLiteral("Confirma pagamento de R$%1").arg(Dinheiro::reais(valor).texto())))
        return;

    // The payment and its receipt together.
    QSqlDatabase db = conexao ? conexao->db : QSqlDatabase::database();
    // The first lambda is one try and the second decides whether to try again. It retries only
    // when the try yielded 0 and the failure was a conflict between stations. The receipt is
    // queued in the same transaction, so the commit keeps both or neither.
    const int id = repetirUnidade(
        [&] {
            Transacao transacao(db);
            if (!transacao)
                return 0;
            const int novo = GravarPagamento(idGarcom, valor, idUsuario, usuarioLogado);
            return novo > 0 && enfileiraImpressao(conexao, novo, impressoraRecibo, TipoPagamento, 0, momento, QString())
                    && transacao.commit()
                ? novo
                : 0;
        },
        [&db](int novo) { return novo == 0 && conflitoEntreEstacoes(db); });
    // Reread before any message, so the list and m_restante include other stations' payments.
    LerPagamentos();
    idGarcom = 0;
    // m_acimaDoRestante was set by the last GravarPagamento, which read the remainder under its
    // lock.
    if (id == 0 && m_acimaDoRestante) {
        // Paid or collected at another station since this window read its figures.
        QMessageBox::critical(this, kTitulo,
                              QStringLiteral("Valor superior ao restante do dia!!!\nO restante mudou em outra estação: "
                                             "R$ %1.")
                                  .arg(Dinheiro::reais(m_restante).texto()));
        return;
    }
    if (id == 0) {
        // Another station may have paid this waiter meanwhile: the list now shows it.
        for (int r = 0; r < modeloPagtoGarcom->rowCount(); ++r)
            if (modeloPagtoGarcom->index(r, PagIdUsuario).data().toInt() == ui->comboBox_garcom->currentData().toInt()) {
                QMessageBox::information(this, kTitulo, QStringLiteral("Pagamento já foi efetuado!!!"));
                return;
            }
        QMessageBox::critical(this, kTitulo, textoFalha(db, QString::fromUtf8("Erro na gravação de dados!")));
        return;
    }
    // Only after a committed payment is the print server told to look at the queue.
    avisaServidorImpressao(impressoraRecibo);
}

int PagtoGarcom::GravarPagamento(int idGarcom_, double valor, int idCaixa, const QString &userCaixa)
{
    // Cleared first, so the flag describes only this call.
    m_acimaDoRestante = false;
    // A zero or negative value, or no waiter, writes nothing.
    if (valor <= 0 || idGarcom_ == 0)
        return 0;
    // Once per opening and never above what is left, also with two stations paying at
    // once: every waiter's row is held while the checks and the insert run (inside the
    // caller's transaction, or this one), and what is left is read again under that lock.
    // The hold writes the rows' counter: on a cluster, where another node does not wait
    // for it, the second of two payments is refused at its commit and runs again.
    const qint64 desde = abertura.toSecsSinceEpoch() + 1;
    // Locks every waiter row plus the chosen user in id order, so two stations take the rows in
    // the same sequence.
    QSqlQuery trava;
    trava.prepare(QStringLiteral("update usuario set versao=versao+1 where tipo=64 or id_usuario=:id "
                                 "order by id_usuario"));
    trava.bindValue(QStringLiteral(":id"), idGarcom_);
    // A waiter already paid since the opening is refused under the lock.
    if (!trava.exec() || QueryUtility::ContarPagtoEntregador(idGarcom_, desde) != 0)
        return 0;
    QSqlQueryModel servico;
    Dinheiro pago;
    if (!lerServico(abertura.toSecsSinceEpoch(), &servico) || !lerPagoGarcons(abertura.toSecsSinceEpoch(), &pago))
        return 0;
    // Recomputed from fresh reads rather than the window's m_restante. For example, 50.00 left
    // against 60.00 asked sets the flag and returns 0.
    const Dinheiro restante = Dinheiro::reais(totalServico(&servico, taxaCartao)) - pago;
    if (Dinheiro::reais(valor) > restante) {
        m_acimaDoRestante = true;
        return 0;
    }
    // Stamped with the current time, in cents, and returns the new payment's id.
    return QueryUtility::InserirPagtoEntregador(idGarcom_, idCaixa, userCaixa, Relogio::agoraSegundos(),
                                                Dinheiro::reais(valor));
}
