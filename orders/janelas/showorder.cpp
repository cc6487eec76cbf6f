/*
 * Shows one order taken from a row of the opener's list and carries out actions on it. setPedido
 * stores the connection, the row's index and list, the two printer choices and the bot. It loads
 * the order's lines and, when the order has a customer, its delivery data, then MostraPedido fills
 * the table and labels. Every later read of the order's fields goes through coluna and valor on
 * that same row. Printing queues jobs through GravaImpressao, while payment changes and
 * cancellation go through ServicoPedidos. Any change sets m_resultado so the opener reloads its
 * lists.
 */
#include "orders/janelas/showorder.h"
#include "core/papel.h"
#include "ui_showorder.h"

#include "access/janelas/password.h"
#include "core/codigos.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "ifood/cliente.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/repeticao.h"
#include "data/qu_auditoria.h"
#include "data/qu_clientes.h"
#include "data/qu_contas.h"
#include "data/qu_fiscal.h"
#include "data/qu_geral.h"
#include "data/qu_impressao.h"
#include "data/qu_itens.h"
#include "data/qu_loja.h"
#include "data/qu_pedidos.h"
#include "data/qu_usuarios.h"
#include "delivery/distancia.h"
#include "fiscal/janelas/emitirnotafiscal.h"
#include "core/integracoes.h"
#include "core/sessao.h"
#include "messaging/telegrambot.h"
#include "orders/janelas/devolucao.h"
#include "orders/linhaspedido.h"
#include "orders/servicopedidos.h"
#include "orders/descricaopedido.h"
#include "printing/janelas/filaimpressaojanela.h"
#include "printing/impressao.h"
#include "orders/regrasconta.h"

#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QMessageBox>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QUrl>

ShowOrder::ShowOrder(QWidget *parent) : QDialog(parent), ui(new Ui::ShowOrder)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // The models are children of the dialog, so Qt deletes them with it. The destructor only has
    // to delete ui.
    m_linhas = new QSqlQueryModel(this);
    m_entrega = new QSqlQueryModel(this);
    m_loja = new QSqlQueryModel(this);
    m_tabela = new QStandardItemModel(0, 6, this);
    // The store's data is read once per dialog. The map button reads its row 0.
    QueryUtility::Loja::LerRestaurante(m_loja);
}

ShowOrder::~ShowOrder()
{
    delete ui;
}

QVariant ShowOrder::coluna(int c) const
{
    // With no list, this gives an invalid QVariant, so toInt yields 0 and toString yields an empty
    // string.
    return m_lista ? m_lista->index(m_indice.row(), c).data() : QVariant();
}

Dinheiro ShowOrder::valor(const char *coluna) const
{
    // The list is passed as a QSqlQueryModel, null when it is another model type, together with
    // the stored row, so a column can be picked by name.
    return QueryUtility::Contas::dinheiroDaLinha(qobject_cast<const QSqlQueryModel *>(m_lista), m_indice.row(), coluna);
}

void ShowOrder::setPedido(Login *conexao, const QModelIndex &indice, QAbstractItemModel *lista,
                          const QString &impressora, const QString &impressora2, Telegram::Bot *bot)
{
    m_login = conexao;
    // The index and list are kept, not the row's values. Each read sees the list as it is at that
    // moment.
    m_indice = indice;
    m_lista = lista;
    m_impressora = impressora;
    m_impressora2 = impressora2;
    m_bot = bot;
    // The reread button starts disabled for every order and is enabled only for the entry user
    // VORLANDEST.
    ui->pushButton_relerpedido->setEnabled(false);
    m_id = coluna(ColunaPedido::Id).toInt();
    QueryUtility::Itens::LerItensPedido(m_id, m_linhas);
    // Delivery data is read only for an order with a customer id. Otherwise m_entrega stays empty
    // when the map builds its destination.
    if (coluna(ColunaPedido::IdCliente).toInt() != 0)
        QueryUtility::Clientes::LerEntregaPedido(nullptr, m_id, m_entrega);
    const QString origem = coluna(ColunaPedido::UserEntrada).toString();
    qCDebug(lcOrders) << "ShowOrder origem" << origem;
    if (origem == QLatin1String("VORLANDEST"))
        ui->pushButton_relerpedido->setEnabled(true);
    MostraPedido();
}

void ShowOrder::MostraPedido()
{
    if (!m_lista || m_lista->rowCount() == 0)
        return;
    // clear() drops the headers as well as the rows, so the column count and titles are set again
    // before rows are appended.
    m_tabela->clear();
    m_tabela->setColumnCount(6);
    m_tabela->setHorizontalHeaderLabels(titulosLinhasPedido());
    for (const QStringList &textos : textosLinhasPedido(m_linhas)) {
        QList<QStandardItem *> linha;
        for (const QString &t : textos) {
            auto *item = new QStandardItem(t);
            // The cells are read-only: the table only shows the order's lines.
            item->setEditable(false);
            linha << item;
        }
        m_tabela->appendRow(linha);
    }
    ui->tableView_detalhe->setModel(m_tabela);
    ui->tableView_detalhe->resizeColumnsToContents();
    ui->label_pedido->setText(QStringLiteral("Pedido: ") + QString::number(numeroCurto(m_id)));
    const qint64 horario = coluna(ColunaPedido::Horario).toLongLong();
    // The stored time is seconds since the epoch, shown in local time as day/month/two-digit year
    // and hours:minutes.
    ui->label_data->setText(QDateTime::fromSecsSinceEpoch(horario).toString(QStringLiteral("dd/MM/yy hh:mm")));
    ui->textBrowser_dados->setText(descricaoPedidoOnline(m_id, coluna(ColunaPedido::Nickname).toString(),
                                                         coluna(ColunaPedido::ObsFinal).toString()));
}

ShowOrder::Impressao ShowOrder::GravaImpressao(const QString &impressora, int linha, const QAbstractItemModel *lista,
                                               int tipo)
{
    // A scheduled order returns Agendado without a message, and imprimir tells the operator. The
    // checks run in order: schedule, printer, queue insert.
    if (lista->index(linha, ColunaPedido::Status).data().toInt() == StatusPedido::Agendamento)
        return Impressao::Agendado;
    const int idImpressora = QueryUtility::Impressao::LerIdImpressora(impressora);
    if (idImpressora == 0) {
        QMessageBox::information(this, QStringLiteral("Imprimir"),
                                 QStringLiteral("Impressora %1 não encontrada!").arg(impressora.section(':', 0, 0)));
        return Impressao::Falhou;
    }
    // The order id comes from the given list and row, not from m_id, so any list row can be
    // printed through this method.
    if (!enfileiraImpressao(m_login, lista->index(linha, ColunaPedido::Id).data().toInt(), impressora, tipo, 0, 0,
                            QString())) {
        QMessageBox::critical(this, QStringLiteral("Imprimir"), QStringLiteral("Erro na gravação de dados!"));
        return Impressao::Falhou;
    }
    // The printer's station hears of a job only once it is in the queue.
    avisaServidorImpressaoId(idImpressora);
    return Impressao::Enfileirada;
}

bool ShowOrder::imprimir(const QString &impressora, int tipo)
{
    const Impressao r = GravaImpressao(impressora, m_indice.row(), m_lista, tipo);
    if (r == Impressao::Agendado)
        QMessageBox::information(
            this, QStringLiteral("Imprimir Pedido"),
            QStringLiteral("Pedidos Agendados não podem ser impressos antes do horário de preparo!"));
    // Only Enfileirada counts as success. GravaImpressao has already reported Falhou, and Agendado
    // is reported just above.
    return r == Impressao::Enfileirada;
}

void ShowOrder::on_pushButton_prtPedido_clicked()
{
    if (m_impressora.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Imprimir"), QStringLiteral("Favor Selecionar Impressora!"));
        return;
    }
    // The order ticket goes to the first printer only.
    imprimir(m_impressora, TipoPedido);
}

void ShowOrder::on_pushButton_prtComanda_clicked()
{
    // Both printer choices must be set, even when they name the same printer.
    if (m_impressora.isEmpty() || m_impressora2.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Imprimir"), QStringLiteral("Favor Selecionar Impressora!"));
        return;
    }
    // Both choices naming one printer print one set.
    for (const QString &espec : impressorasDistintas({m_impressora, m_impressora2}))
        if (!imprimir(espec, FlagPreparo))
            return;
}

void ShowOrder::on_pushButton_cupomFiscal_clicked()
{
    if (!m_lista || m_lista->rowCount() == 0)
        return;
    EmitirNotaFiscal nota(m_login);
    // The coupon uses the list row's total and CPF. The note dialog runs modally, and its outcome
    // does not set m_resultado.
    nota.setPedido(m_id, float(valor("total_exato").emReais()), m_impressora, true,
                   coluna(ColunaPedido::Cpf).toString(), false, true);
    nota.exec();
}

void ShowOrder::on_pushButton_alterarPagto_clicked()
{
    if (!m_lista || m_lista->rowCount() == 0)
        return;
    // The stored discount already holds the voucher of a bill closed at the till.
    const Dinheiro total = valor("total_exato") + valor("entrega_exato") + valor("servico_exato")
        - descontoComVoucher(valor("desconto_exato"), valor("voucher_exato"));
    const Integracoes &api = Integracoes::instancia();
    // Without a split handler the button does nothing, and nothing is shown.
    if (!api.dividirPagamento)
        return;
    const PagamentoDividido pagamento = api.dividirPagamento(total);
    // A split with no payments writes nothing.
    if (pagamento.numPagamentos() == 0)
        return;

    const QString titulo = QStringLiteral("Alteração de modo de pagamento");
    QSqlDatabase db = Login::bancoDe(m_login);
    // The computed total goes with the new split. On Mudou, the service returns the order's
    // current total in r.agora, which is shown to the operator.
    const ResultadoPedidos r = ServicoPedidos::alterarPagamento(db, {m_id, TrocaPagamento::AoPagar, total, pagamento});
    switch (r.status) {
    case StatusPedidos::JaCancelado:
        QMessageBox::information(this, titulo, QStringLiteral("Pedido cancelado não pode ter o pagamento alterado!"));
        return;
    case StatusPedidos::Mudou:
        QMessageBox::warning(this, titulo,
                             QStringLiteral("O pedido mudou em outra estação: confira o novo total.\n\nTotal: R$ %1")
                                 .arg(r.agora.texto()));
        // The opener lists the orders again.
        m_resultado = true;
        return;
    case StatusPedidos::Recusado:
        QMessageBox::critical(this, titulo, r.erro);
        return;
    case StatusPedidos::Falhou:
        QMessageBox::critical(this, titulo, textoFalha(db, QStringLiteral("Erro na gravação de dados!")));
        return;
    case StatusPedidos::Gravado:
        break;
    }
    // Only the Gravado case reaches here.
    QMessageBox::information(this, titulo, QStringLiteral("Modo de pagamento alterado!"));
    m_resultado = true;
}

void ShowOrder::on_pushButton_5_clicked()
{
    // The return dialog gets only the connection, not this order's id. Its outcome leaves
    // m_resultado untouched.
    Devolucao devolucao;
    devolucao.setOrigem(m_login);
    devolucao.setModal(true);
    devolucao.exec();
}

void ShowOrder::on_pushButton_mapa_clicked()
{
    const auto loja = [&](int c) { return m_loja->index(0, c).data().toString(); };
    // The route starts at the store's stored coordinates. Without them, it starts at the store's
    // address fields joined by spaces.
    QString origem = loja(ColunaLoja::Coord).trimmed();
    if (origem.isEmpty())
        origem = QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(loja(ColunaLoja::Endereco), loja(ColunaLoja::Numero), loja(ColunaLoja::Bairro),
                          loja(ColunaLoja::Cidade), loja(ColunaLoja::Estado));
    const QString destino = montaEnderecoMapa(coluna(ColunaPedido::DadosUser).toString(), m_entrega);
    // Both ends go into a /maps/dir/origin/destination path under hostMapas, opened in the
    // desktop's browser.
    QDesktopServices::openUrl(QUrl(hostMapas + QStringLiteral("/maps/dir/%1/%2").arg(origem, destino)));
}

void ShowOrder::on_pushButton_cancelar_clicked()
{
    // The steps run in order: confirm, get the approver, refuse an order the row shows as
    // cancelled, cancel locally, then ask iFood to cancel when there is a correlation id.
    if (!confirma(QStringLiteral("Cancelar Pedidos"), QStringLiteral("Cancelar Pedidos.\nConfirma?")))
        return;
    int idAprovador = 0;
    QString nomeAprovador;
    if (ehGerencia()) {
        // The manager at the station is the one who cancels.
        idAprovador = sessao().idUsuario;
        nomeAprovador = sessao().nome;
    } else {
        // Otherwise a password dialog must succeed, and the user who typed it becomes the
        // approver.
        PassWord senha(m_login, 3);
        senha.exec();
        if (!senha.isOk()) {
            QMessageBox::critical(this, QStringLiteral("Cancelamento de pedido"), QStringLiteral("Senha Incorreta"));
            return;
        }
        idAprovador = senha.getIdUsuario();
        nomeAprovador = senha.getNome();
    }
    // The correlation id is read from the list row before the cancellation runs.
    const QString correlationId = coluna(ColunaPedido::CorrelationId).toString();
    if (coluna(ColunaPedido::Status).toInt() == StatusPedido::Cancelado) {
        QMessageBox::critical(this, QStringLiteral("Cancelar Pedido"), QStringLiteral("Pedido já está cancelado!"));
        return;
    }
    if (!CancelaPedido(idAprovador, nomeAprovador))
        return;
    if (!correlationId.isEmpty()) {
        Integracoes &api = Integracoes::instancia();
        // The token is fetched on each cancel. With no handler or an empty token, the iFood step
        // is skipped without a message and the local cancellation stands.
        Ifood::cliente().token = api.ifoodToken ? api.ifoodToken() : QString();
        if (!Ifood::cliente().token.isEmpty()) {
            // A missing handler counts as a refusal, so the operator is sent to the portal.
            const bool aceito = api.ifoodSolicitaCancelamento
                && api.ifoodSolicitaCancelamento(509, QStringLiteral("Dificuldades do restaurante"), correlationId,
                                                 Ifood::cliente().token);
            if (!aceito)
                QMessageBox::information(this, QStringLiteral("Cancelar Pedido"),
                                         QStringLiteral("Erro ao Cancelar no iFood\n"
                                                        "Acessar o Portal iFood e fazer o cancelamento"));
        }
    }
    // The local cancellation has already been written, so success is shown even when iFood
    // refused.
    QMessageBox::information(this, QStringLiteral("Cancelar Pedido"), QStringLiteral("Pedido cancelado!"));
    m_resultado = true;
}

bool ShowOrder::CancelaPedido(int idAprovador, const QString &nomeAprovador)
{
    const int idCaixa = coluna(ColunaPedido::IdCaixa).toInt();
    // A nonzero cash id must match the session's user. This holds whoever approved, a manager
    // included.
    if (idCaixa != 0 && idCaixa != sessao().idUsuario) {
        QMessageBox::information(this, QStringLiteral("Cancelar"),
                                 QStringLiteral("Você não tem permissão para cancelar esse pedido!"));
        return false;
    }
    // The row in the list may be stale: a second F4, or another station, got there first.
    if (QueryUtility::Pedidos::TravarStatusPedido(m_id) == StatusPedido::Cancelado) {
        QMessageBox::critical(this, QStringLiteral("Cancelar Pedido"), QStringLiteral("Pedido já está cancelado!"));
        return false;
    }
    // The device cannot take part in the transaction: the coupon goes first, and an order
    // whose coupon stands is not cancelled.
    if (!CancelaCupomFiscal()) {
        QMessageBox::critical(this, QStringLiteral("Cancelar"),
                              QStringLiteral("O cupom fiscal não foi cancelado: o pedido continua ativo."));
        return false;
    }
    // The notice is built before the write, from the order id and the current date.
    const QString aviso = QStringLiteral("Pedido Cancelado:%1 Data:%2\n")
                              .arg(QString::number(m_id), Relogio::agora().toString(QStringLiteral("dd/MM/yyyy")));

    // The service repeats the cancelled check inside its own work. JaCancelado, Recusado and any
    // status that gravado() rejects each stop here before the notice.
    const ResultadoPedidos r = ServicoPedidos::cancelar(Login::bancoDe(m_login), m_id, nomeAprovador, idAprovador);
    if (r.status == StatusPedidos::JaCancelado) {
        QMessageBox::critical(this, QStringLiteral("Cancelar Pedido"), QStringLiteral("Pedido já está cancelado!"));
        return false;
    }
    if (r.status == StatusPedidos::Recusado) {
        QMessageBox::critical(this, QStringLiteral("Cancelar Pedido"), r.erro);
        return false;
    }
    if (!r.gravado()) {
        QMessageBox::information(this, QStringLiteral("Cancelar"), QStringLiteral("Erro na gravação de dados!"));
        return false;
    }

    // The managers' notice goes out only with a bot and only after a successful write. Each listed
    // user whose e-mail maps to a nonzero chat id gets it.
    if (m_bot) {
        QSqlQueryModel gerentes;
        QueryUtility::Usuarios::LerUsuariosByTipo(3, 1, &gerentes);
        for (int r = 0; r < gerentes.rowCount(); ++r) {
            const qint64 chat = Telegram::chatIdDoUsuario(
                gerentes.index(r, ColunaUsuarioTipo::Email).data().toString());
            if (chat != 0)
                m_bot->sendMessage(chat, aviso, false, false, -1, Telegram::GenericReply());
        }
    }
    // m_resultado is set here, so a successful cancellation marks the result whoever calls this
    // method.
    m_resultado = true;
    return true;
}

bool ShowOrder::CancelaCupomFiscal()
{
    // With modoSat 0 no coupon is checked, and the order counts as having none in force.
    if (sessao().modoSat == 0)
        return true;
    QSqlQueryModel cupons;
    QueryUtility::Fiscal::LerSatVenda(m_id, &cupons);
    // Only a coupon in the Emitido state needs cancelling. Any other state, or no coupon at all,
    // returns true.
    if (EmitirNotaFiscal::estadoCupom(&cupons) != EmitirNotaFiscal::EstadoCupom::Emitido)
        return true;
    qCDebug(lcOrders) << "cupom fiscal 2 ";
    const float valorPedido = float(valor("total_exato").emReais());
    qCDebug(lcOrders) << "Cancelar " << m_id << valorPedido;
    {
        EmitirNotaFiscal nota(m_login);
        nota.setPedido(m_id, valorPedido, m_impressora, true, coluna(ColunaPedido::Cpf).toString(), false, true);
        nota.Cancelar(m_id, m_impressora);
    }
    // Success is judged by rereading the coupons, not by what Cancelar did. The result is true
    // only when the coupon is no longer Emitido.
    QueryUtility::Fiscal::LerSatVenda(m_id, &cupons);
    return EmitirNotaFiscal::estadoCupom(&cupons) != EmitirNotaFiscal::EstadoCupom::Emitido;
}
