/*
 * Drives the orders and cash-approval board. The stage lists (entry, kitchen, ready, out for
 * delivery, finished, cancelled) share one pattern: a click stores the order number in a per-stage
 * member and reads its lines into a detail table. A stage button then hands that number, or the
 * selected rows, to ServicoPedidos, clears the selection and lays the lists out again. The
 * approval tab lists the cash closings that are waiting, shows the figures TurnoCaixa reads for
 * the one picked, and keeps its id and moments in members that the signature button reads. Every
 * list layout also recomputes the sales totals from the finished and cancelled models, so those
 * models must exist before the first layout.
 */
#include "printing/janelas/filaimpressaojanela.h"
#include "core/papel.h"
#include "orders/janelas/pedidos.h"
#include "ui_pedidos.h"

#include "access/servicoauditoria.h"

#include "access/janelas/formatadores.h"
#include "cash/janelas/modopagtodelegate.h"
#include "access/janelas/password.h"
#include "access/janelas/pintores.h"
#include "cash/janelas/detalhesdiario.h"
#include "cash/turnocaixa.h"
#include "core/codigos.h"
#include "core/dinheiro.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "data/qu_acompanhamento.h"
#include "data/qu_caixa.h"
#include "data/qu_clientes.h"
#include "data/qu_despesas.h"
#include "data/qu_impressao.h"
#include "data/qu_itens.h"
#include "data/qu_modopag.h"
#include "data/qu_pedidos.h"
#include "data/qu_usuarios.h"
#include "orders/janelas/linhaspedidojanela.h"
#include "orders/linhaspedido.h"
#include "orders/servicopedidos.h"
#include "printing/janelas/impressorasistema.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableWidgetItem>

namespace {

// Title of every message box of the approval.
const QString kAssinatura = QStringLiteral("Assinatura");
// Shown when a stage move changed fewer orders than it was given.
const QString kOutraEstacao = QStringLiteral("Pedido já alterado em outra estação!");

// A column's formatter, set once however often the list is laid out again.
template <typename D, typename... A>
void formatador(QTableView *view, int coluna, A... args)
{
    // Extra arguments go to D's constructor after the view, which becomes the delegate's parent.
    if (!qobject_cast<D *>(view->itemDelegateForColumn(coluna)))
        view->setItemDelegateForColumn(coluna, new D(view, args...));
}

// The columns of the stage tables of orders on their way and of those delivered or
// cancelled; no statement fills them while their tabs stay disabled.
namespace ColunaEstagio {
enum : int {
    Pedido,
    Usuario, // the stage's user, titled by the stage
    Bairro,
    Desconto,
    Entrega,
    Total,
    Pagamento,
    Troco,
    Horario,
    IdEndereco, // 0 for an order taken at the counter, which is not dispatched
    HorarioEntrega,
    Quantas // not a column: how many there are
};
}
namespace ColunaEstagioAcerto {
enum : int {
    Pedido,
    Entrada,
    Usuario,
    Bairro,
    Desconto,
    Entrega,
    Total,
    Pagamento,
    Troco,
    Horario,
    IdEndereco,
    HorarioEntrega,
    Gerente,
    Quantas // not a column: how many there are
};
}

// The display value of one cell; an index outside the model gives an invalid QVariant.
QVariant valor(const QAbstractItemModel *m, int linha, int coluna)
{
    return m->index(linha, coluna).data();
}

void colorir(QLabel *label, Dinheiro v)
{
    // Writes the amount together with the style estiloDiferenca picks for it, so a result label's
    // colour follows its value.
    label->setText(v.texto());
    label->setStyleSheet(estiloDiferenca(v));
}

QString celulaHtml(const QString &texto)
{
    // The text is escaped first and the newlines become <br/> afterwards, so the inserted tags are
    // not escaped.
    return QStringLiteral("<td>%1</td>").arg(texto.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>")));
}

QString linhaHtml(const QStringList &celulas)
{
    // One table row; a one-cell list makes the header and blank spacer rows of the tickets.
    QString r = QStringLiteral("<tr>");
    for (const QString &c : celulas)
        r += celulaHtml(c);
    return r + QStringLiteral("</tr>");
}

// The shift's figures of the approval board: the value column of its three groups.
QList<QLabel *> rotulosDosValoresDoTurno(const std::initializer_list<QGroupBox *> &grupos)
{
    // Takes the widget at column 1 of each grid row when it is a label. A group without a grid
    // layout, or a row without a label in that column, adds nothing.
    QList<QLabel *> r;
    for (QGroupBox *grupo : grupos)
        if (auto *grade = qobject_cast<QGridLayout *>(grupo->layout()))
            for (int i = 0; i < grade->rowCount(); ++i)
                if (QLayoutItem *item = grade->itemAtPosition(i, 1))
                    if (auto *valor = qobject_cast<QLabel *>(item->widget()))
                        r << valor;
    return r;
}

} // namespace

// The shift's figures and the approval stand in one column of big type, taller than a
// 768-pixel screen: the column scrolls where the screen is short, the lists beside it do not.
void Pedidos::colunaDaAprovacaoRola()
{
    auto *grade = qobject_cast<QGridLayout *>(ui->tab_7->layout());
    // The tab is left untouched unless its layout is a grid.
    if (!grade)
        return;
    auto *coluna = new QWidget;
    auto *pilha = new QVBoxLayout(coluna);
    pilha->setContentsMargins(0, 0, 0, 0);
    // Each widget is taken out of the grid and stacked, in this order from top to bottom, inside
    // the new column.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->pushButton_atualizar, ui->label_usuario, ui->groupBox,
                                                       ui->groupBox_2, ui->groupBox_3, ui->pushButton_assinatura,
                                                       ui->label_entregador, ui->groupBox_4}) {
        grade->removeWidget(w);
        pilha->addWidget(w);
    }
    // The stretch keeps the stack at the top when the column is taller than its contents.
    pilha->addStretch();
    // The amounts come with the shift picked, after the column's width is set: each keeps
    // room for a large one (and the few pixels a result's colour style adds), or the scroll
    // bar would cover its last digits.
    for (QLabel *valor : rotulosDosValoresDoTurno({ui->groupBox, ui->groupBox_2, ui->groupBox_3}))
        valor->setMinimumWidth(valor->fontMetrics().horizontalAdvance(QStringLiteral("-99999.99")) + 2 * valor->margin()
                               + 4);
    auto *rolagem = new QScrollArea(ui->tab_7);
    rolagem->setObjectName(QStringLiteral("scrollArea_aprovacao"));
    rolagem->setWidget(coluna);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    // There is no horizontal bar, so the fixed width set below must hold the whole column.
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As wide as its contents: the lists beside it take the rest.
    rolagem->setFixedWidth(coluna->sizeHint().width() + rolagem->verticalScrollBar()->sizeHint().width());
    // The scroll area goes in column 4 of the tab's grid and spans every row the grid has, so it
    // stands beside the lists.
    grade->addWidget(rolagem, 0, 4, grade->rowCount(), 1);
}

Pedidos::Pedidos(Login *conexao, QWidget *parent) : QDialog(parent), ui(new Ui::Pedidos), conexao(conexao)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    colunaDaAprovacaoRola();
    // All models are created before any read, because each list layout sums modelFinalizados and
    // modelCancelados; they must exist before the first mostrapedidos below. With the dialog as
    // parent, they are freed with it.
    for (QSqlQueryModel **m :
         {&modelEntrada, &modelDetalheEntrada, &modelProducao, &modelDetalheProducao, &modelProntos,
          &modelDetalheProntos, &modelSaiuEntrega, &modelDetalheSaiuEntrega, &modelFinalizados, &modelCancelados,
          &modelDetalheCancelados, &modelUsuarios, &modelModosPagto, &modelImpressoras, &modelFechamento,
          &modelEntregadores, &modelTransferencias, &modelPrestacao})
        *m = new QSqlQueryModel(this);
    qCDebug(lcOrders) << "Pedidosuser " << sessao().idUsuario;

    // The wait notice stays up, application-modal, until fechar at the end of the constructor.
    AvisoEspera aviso(QStringLiteral("Abrindo tela de Pedidos ...."),
                      QStringLiteral("Lendo arquivos, por favor aguarde..."), this, Qt::ApplicationModal);

    QueryUtility::ModosPagamento::LerModosPagamento(1, modelModosPagto);
    const auto modo = [this](int i, const char *coluna) { return modelModosPagto->record(i).value(coluna); };
    // The first payment entry carries the OR of every mode's mask, so it stands for all modes
    // together; each mode then follows with its own mask as data.
    for (int i = 0; i < modelModosPagto->rowCount(); ++i)
        mascaraPagamento |= modo(i, "mask").toInt();
    ui->comboBox_pagamento->addItem(QStringLiteral("Pagamento"), mascaraPagamento);
    ui->comboBox_pagamento->addItem(QStringLiteral("Vários"), 16);
    for (int i = 0; i < modelModosPagto->rowCount(); ++i)
        ui->comboBox_pagamento->addItem(modo(i, "modo_pagamento").toString(), modo(i, "mask").toInt());

    // Read before anything that depends on the business day: the rider fees loaded at the end of
    // the constructor start from calculaInicioDia of this moment.
    horaAbertura = lerHoraAbertura();
    mostrapedidos(modelEntrada, ui->tableView_pedidos, QStringLiteral("Caixa"), StatusPedido::Entrada);

    QueryUtility::Usuarios::LerUsuariosAtivos(modelUsuarios, Login::bancoDe(conexao));
    // The first entry of each user list carries an empty value, which the stage buttons treat as
    // no user chosen; Balcão carries its own name as its value.
    ui->comboBox_entrega->addItem(QStringLiteral("Retirada"), QString());
    ui->comboBox_entrega->addItem(QStringLiteral("Balcão"), QStringLiteral("Balcão"));
    ui->comboBox_final->addItem(QStringLiteral("Entrega"), QString());
    ui->comboBox_final->addItem(QStringLiteral("Balcão"), QStringLiteral("Balcão"));
    ui->comboBox_finalentrada->addItem(QStringLiteral("Caixa"), QString());
    ui->comboBox_cozinha->addItem(QStringLiteral("Todos"), QString());
    ui->comboBox_cozinha_2->addItem(QStringLiteral("Todos"), QString());
    for (int i = 0; i < modelUsuarios->rowCount(); ++i) {
        const QSqlRecord r = modelUsuarios->record(i);
        const QString nome = r.value(QStringLiteral("username")).toString();
        // By the exact role: a user of several roles joins none of these lists.
        switch (r.value(QStringLiteral("tipo")).toInt()) {
        case 32:
            ui->comboBox_cozinha->addItem(nome, nome);
            ui->comboBox_cozinha_2->addItem(nome, nome);
            break;
        case 16:
            ui->comboBox_entrega->addItem(nome, nome);
            ui->comboBox_final->addItem(nome, nome);
            break;
        case 4:
            // The final-entry list carries the user id as data, while the other lists carry the
            // user name.
            ui->comboBox_finalentrada->addItem(nome, r.value(QStringLiteral("id_usuario")).toInt());
            break;
        default:
            break;
        }
    }
    // Both filters start from the first entries, which are empty, so the kitchen and dispatch
    // moves are refused until a user is picked.
    filtroCozinha = ui->comboBox_cozinha->currentData().toString();
    filtroEntregador = ui->comboBox_entrega->currentData().toString();

    mostrapedidos(modelProducao, ui->tableView_preparo, QStringLiteral("Cozinha"), StatusPedido::Cozinha);
    mostrapedidos(modelProntos, ui->tableView_entrega, QStringLiteral("Entrega"), StatusPedido::Pronto);
    mostrapedidos(modelSaiuEntrega, ui->tableView_final, QStringLiteral("Entrega"), StatusPedido::SaiuParaEntrega);
    mostrapedidos(modelFinalizados, ui->tableView_acerto, QStringLiteral("Entregues"), StatusPedido::Finalizado);
    mostrapedidos(modelCancelados, ui->tableView_cancelado, QStringLiteral("Cancelados"), StatusPedido::Cancelado);

    preencheImpressoras();

    // The calendar covers the last 30 days up to today.
    const QDate hoje = Relogio::agora().date();
    ui->calendarWidget->setMinimumDate(hoje.addDays(-30));
    ui->calendarWidget->setMaximumDate(hoje);
    ui->tableView_fechamentodecaixa->setModel(modelFechamento);
    ui->tableView_entregadores->setModel(modelEntregadores);
    ui->tableView_transferencia->setModel(modelTransferencias);
    ui->tableView_caixasemanal->setModel(modelPrestacao);
    dataPrestacao = hoje;
    // Selects today for the approved-closings list: this sets that list's start moment and reads
    // it.
    on_calendarWidget_clicked(dataPrestacao);
    // The board is opened to approve: the closings waiting for it are listed at once.
    on_pushButton_atualizar_clicked();

    // Only the first two tabs can be used.
    for (int i = 2; i < ui->tabWidget->count(); ++i)
        ui->tabWidget->setTabEnabled(i, false);
    ui->tabWidget->setCurrentIndex(0);
    // A manager who opens the board approves in their own name (see setDados).
    ui->pushButton_assinatura->setEnabled(true);
    aviso.fechar();
}

Pedidos::~Pedidos()
{
    delete ui;
}

void Pedidos::setDados(Telegram::Bot *bot, int idAprovador, const QString &nome, const QString &email)
{
    // bot is only stored here. When the opener gives no approver, a manager at the station
    // approves as themselves; anyone else keeps 0, and the signature button then refuses.
    this->bot = bot;
    this->idAprovador = idAprovador;
    nomeAprovador = nome;
    emailAprovador = email;
    if (this->idAprovador == 0 && ehGerencia()) {
        this->idAprovador = sessao().idUsuario;
        nomeAprovador = sessao().nome;
        emailAprovador = sessao().email;
    }
}

void Pedidos::preencheImpressoras()
{
    // Places 2 to 5 feed the entry, preparation, delivery and final printer lists, each read for
    // this station.
    QueryUtility::Impressao::LerImpressoras(modelImpressoras);
    prtEntrada = QueryUtility::Impressao::LerLugarPrt(2, sessao().estacao);
    prtPreparo = QueryUtility::Impressao::LerLugarPrt(3, sessao().estacao);
    prtEntrega = QueryUtility::Impressao::LerLugarPrt(4, sessao().estacao);
    prtFinal = QueryUtility::Impressao::LerLugarPrt(5, sessao().estacao);
    const QList<QPair<QComboBox *, QString>> combos = {{ui->comboBox_imprimir_entrada, prtEntrada},
                                                       {ui->comboBox_imprimir_preparo, prtPreparo},
                                                       {ui->comboBox_imprimir_entrega, prtEntrega},
                                                       {ui->comboBox_imprimir_final, prtFinal}};
    const auto impressora = [this](int i, const char *coluna) {
        return modelImpressoras->record(i).value(coluna).toString();
    };
    // Each combo starts with "Sem Impressora" carrying "0", then every printer by name with its id
    // as data. The current entry is the printer whose system name equals the station's stored one,
    // shifted by one for that first entry. With no stored name or no match, index 0 stays current;
    // when several printers match, the last one wins.
    for (const auto &c : combos) {
        c.first->addItem(QStringLiteral("Sem Impressora"), QStringLiteral("0"));
        int atual = 0;
        for (int i = 0; i < modelImpressoras->rowCount(); ++i) {
            c.first->addItem(impressora(i, "printer_name"), impressora(i, "id_impressora"));
            if (!c.second.isEmpty() && impressora(i, "nome_sistema") == c.second)
                atual = i + 1;
        }
        c.first->setCurrentIndex(atual);
    }
}

// ---- Order stages (their tabs stay disabled) ----

void Pedidos::LimpaDetalhe(QTableWidget *tabela)
{
    // clear also removes the header labels; the next MontaDetalhe sets them again.
    tabela->clear();
    tabela->setRowCount(0);
    tabela->clearContents();
}

void Pedidos::mostrapedidos(QSqlQueryModel *model, QTableView *view, const QString &coluna, int status)
{
    // Lays out only the list passed in. The totals below are always taken from modelFinalizados
    // and modelCancelados, whichever list was passed.
    if (status == StatusPedido::Finalizado || status == StatusPedido::Cancelado)
        MontaTabelaAcerto(model, view, coluna);
    else
        MontaTabelaPedidos(model, view, coluna);

    // Reset before summing, because the same members are summed again on every layout.
    totalVendas = totalEntregas = totalDescontos = totalCancelados = Dinheiro();
    for (int i = 0; i < modelFinalizados->rowCount(); ++i) {
        totalDescontos += Dinheiro::deVariant(valor(modelFinalizados, i, ColunaEstagioAcerto::Desconto));
        totalEntregas += Dinheiro::deVariant(valor(modelFinalizados, i, ColunaEstagioAcerto::Entrega));
        totalVendas += Dinheiro::deVariant(valor(modelFinalizados, i, ColunaEstagioAcerto::Total));
    }
    for (int i = 0; i < modelCancelados->rowCount(); ++i)
        totalCancelados += Dinheiro::deVariant(valor(modelCancelados, i, ColunaEstagioAcerto::Total));
    // Each of these three amounts is right-aligned in eight characters after "R$ "; the net total
    // and the cancelled sales are not padded.
    const auto rs = [](Dinheiro v) { return QStringLiteral("R$ %1").arg(v.texto(), 8); };
    ui->label_descontos->setText(rs(totalDescontos));
    ui->label_vendas->setText(rs(totalVendas));
    ui->label_entregas->setText(rs(totalEntregas));
    // The net total is sales plus delivery fees minus discounts: sales of 100.00, fees of 10.00
    // and discounts of 5.00 show R$ 105.00.
    ui->label_total->setText(QStringLiteral("R$ %1").arg((totalVendas + totalEntregas - totalDescontos).texto()));
    ui->label_vendascanceladas->setText(QStringLiteral("R$ %1").arg(totalCancelados.texto()));
}

void Pedidos::MontaTabelaPedidos(QSqlQueryModel *model, QTableView *view, const QString &coluna)
{
    using namespace ColunaEstagio;
    // Titles are set on the model before the view takes it. The user column is titled by the stage
    // passed in, and the moment and address columns have no title because they are hidden.
    const QList<QPair<int, QString>> titulos = {{Pedido, QStringLiteral("Pedido")},
                                                {Usuario, coluna},
                                                {Bairro, QStringLiteral("Bairro")},
                                                {Desconto, QStringLiteral("Desconto\n(R$)")},
                                                {Entrega, QStringLiteral("Entrega\n(R$)")},
                                                {Total, QStringLiteral("Total\n(R$)")},
                                                {Pagamento, QStringLiteral("Pagamento")},
                                                {Troco, QStringLiteral("Troco")},
                                                {Horario, QString()},
                                                {IdEndereco, QString()},
                                                {HorarioEntrega, QStringLiteral("Horário de\nEntrega")}};
    for (const auto &t : titulos)
        model->setHeaderData(t.first, Qt::Horizontal, t.second);
    view->setModel(model);
    formatador<NumeroPedidoDelegate>(view, Pedido);
    for (int c : {Desconto, Entrega, Total})
        formatador<NumberFormatDelegate>(view, c);
    formatador<ModoPagtoDelegate>(view, Pagamento);
    formatador<TimeFormatDelegate>(view, Horario);
    // ColorDelegate on the delivery moment is given the Horario and HorarioEntrega column numbers.
    formatador<ColorDelegate>(view, HorarioEntrega, Horario, HorarioEntrega);
    for (int c : {Troco, Horario, IdEndereco})
        view->setColumnHidden(c, true);
    // The neighbourhood column gets a fifth of the dialog's width; the columns listed next fit
    // their contents.
    view->setColumnWidth(Bairro, width() / 5);
    for (int c : {Pedido, Usuario, Desconto, Entrega, Total, Pagamento, Troco, HorarioEntrega})
        view->resizeColumnToContents(c);
}

void Pedidos::MontaTabelaAcerto(QSqlQueryModel *model, QTableView *view, const QString &coluna)
{
    using namespace ColunaEstagioAcerto;
    // The finished and cancelled layout: it adds the entry and manager columns and hides the
    // neighbourhood, change, both moments and the address.
    const QList<QPair<int, QString>> titulos = {{Pedido, QStringLiteral("Pedido")},
                                                {Entrada, QStringLiteral("Entrada")},
                                                {Usuario, coluna},
                                                {Bairro, QStringLiteral("Bairro")},
                                                {Desconto, QStringLiteral("Desconto\n(R$)")},
                                                {Entrega, QStringLiteral("Entrega\n(R$)")},
                                                {Total, QStringLiteral("Total\n(R$)")},
                                                {Pagamento, QStringLiteral("Pagamento")},
                                                {Troco, QStringLiteral("Troco")},
                                                {Horario, QString()},
                                                {IdEndereco, QString()},
                                                {HorarioEntrega, QStringLiteral("Horário de\nEntrega")},
                                                {Gerente, QStringLiteral("Gerente")}};
    for (const auto &t : titulos)
        model->setHeaderData(t.first, Qt::Horizontal, t.second);
    view->setModel(model);
    formatador<NumeroPedidoDelegate>(view, Pedido);
    for (int c : {Desconto, Entrega, Total, Troco})
        formatador<NumberFormatDelegate>(view, c);
    formatador<ModoPagtoDelegate>(view, Pagamento);
    formatador<ColorDelegate>(view, HorarioEntrega, Horario, HorarioEntrega);
    for (int c : {Bairro, Troco, Horario, IdEndereco, HorarioEntrega})
        view->setColumnHidden(c, true);
    view->setWordWrap(true);
}

void Pedidos::MontaDetalhe(QTableWidget *tabela, QSqlQueryModel *detalhe)
{
    // One table row per model line. A TipoMenu 1 line whose moment differs from the line before it
    // begins an item and carries quantity, remark and size, and the lines with the same moment are
    // its flavours. Other lines show only name and menu type, with an empty quantity that
    // MontaHtmlItens uses to tell where items begin.
    tabela->clear();
    tabela->setRowCount(0);
    using namespace ColunaDetalhe;
    tabela->setColumnCount(Quantas);
    tabela->setHorizontalHeaderLabels({QStringLiteral("Qde"), QStringLiteral("ID"), QStringLiteral("Item"),
                                       QStringLiteral("Tipo"), QStringLiteral("Tamanho"), QString(), QString()});
    // -1 matches no moment, so the first main line always begins an item.
    qint64 horaItem = -1;
    for (int i = 0; i < detalhe->rowCount(); ++i) {
        const auto v = [&](int c) { return valor(detalhe, i, c); };
        QVector<QString> cel(Quantas);
        if (v(ColunaLinha::TipoMenu).toInt() == 1) {
            const int fracao = v(ColunaLinha::Fracao).toInt();
            const QString nome = v(ColunaLinha::Nome).toString();
            cel[Id] = v(ColunaLinha::Codigo).toString();
            cel[Item] = fracao >= 2 ? QStringLiteral("1/%1 %2").arg(fracao).arg(nome) : nome;
            const qint64 hora = v(ColunaLinha::Hora).toLongLong();
            if (hora != horaItem) { // the first line of an item; the others are its flavours
                horaItem = hora;
                const QString obs = v(ColunaLinha::Obs).toString();
                cel[Qde] = v(ColunaLinha::Qtde).toString();
                // Unlike montaDetalhePedido, this puts the remark in the type column, in
                // parentheses.
                cel[Tipo] = obs.isEmpty() ? QString() : QStringLiteral("(%1)").arg(obs);
                cel[Tamanho] = v(ColunaLinha::Tamanho).toString();
            }
        } else {
            cel[Item] = v(ColunaLinha::Nome).toString();
            cel[Tipo] = v(ColunaLinha::Menu).toString();
        }
        tabela->insertRow(i);
        for (int c = 0; c < cel.size(); ++c)
            tabela->setItem(i, c, new QTableWidgetItem(cel.at(c)));
    }
    tabela->resizeRowsToContents();
    for (int c : {Qde, Id, Tipo, Tamanho})
        tabela->resizeColumnToContents(c);
    // The item column gets a third of the dialog's width, not of the table's.
    tabela->setColumnWidth(Item, width() / 3);
}

void Pedidos::MostraCliente(int linha, QSqlQueryModel *lista)
{
    // The contact is read for the order in the row. The list must hold at least seven entries,
    // which fill %1 to %7 in turn: the first, the phone, the mobile, two address parts, and the
    // pair after "Bairro:".
    const QStringList cliente = QueryUtility::Acompanhamento::LerContatoPedido(
        valor(lista, linha, ColunaEstagio::Pedido).toInt(), Login::bancoDe(conexao));
    // A short answer is logged and nothing is shown.
    if (cliente.size() < 7) {
        qCWarning(lcOrders) << "MostraCliente" << valor(lista, linha, ColunaEstagio::Pedido).toInt();
        return;
    }
    QString texto = QStringLiteral("%1\nFone: %2 Celular: %3\n%4, %5\nBairro:%6-%7");
    for (int c = 0; c < 7; ++c)
        texto = texto.arg(cliente.at(c));
    QMessageBox::information(this, QStringLiteral("Cliente"), texto);
}

int Pedidos::pedidoDaLinha(const QModelIndex &index) const
{
    // Reads the Pedido column of the clicked row, whatever column was clicked. Pedido is column 0
    // in both column layouts, so this also serves the finished and cancelled lists. An invalid
    // index gives 0, which the stage buttons treat as no order.
    return index.isValid() ? index.sibling(index.row(), ColunaEstagio::Pedido).data().toInt() : 0;
}

void Pedidos::selecionaPedido(const QModelIndex &index, QSqlQueryModel *detalhe, QTableWidget *tabela)
{
    // The detail model is refilled with the order's lines, and the table is then rebuilt from it.
    QueryUtility::Itens::LerItensPedido(pedidoDaLinha(index), detalhe);
    MontaDetalhe(tabela, detalhe);
}

void Pedidos::on_tableView_pedidos_clicked(const QModelIndex &index)
{
    // A click on an empty list leaves the stored order untouched.
    if (modelEntrada->rowCount() == 0)
        return;
    // ultimoPedido follows every click on the first four lists, and cancelling and the final
    // ticket act on it.
    pedidoEntrada = ultimoPedido = pedidoDaLinha(index);
    temPedidoEntrada = true;
    selecionaPedido(index, modelDetalheEntrada, ui->tableWidget_detalhe);
}

void Pedidos::on_tableView_preparo_clicked(const QModelIndex &index)
{
    pedidoPreparo = ultimoPedido = pedidoDaLinha(index);
    selecionaPedido(index, modelDetalheProducao, ui->tableWidget_preparo);
}

void Pedidos::on_tableView_entrega_clicked(const QModelIndex &index)
{
    pedidoPronto = ultimoPedido = pedidoDaLinha(index);
    selecionaPedido(index, modelDetalheProntos, ui->tableWidget_entrega);
}

void Pedidos::on_tableView_final_clicked(const QModelIndex &index)
{
    // Only ultimoPedido is set here, because finishing works from the selected rows instead.
    ultimoPedido = pedidoDaLinha(index);
    selecionaPedido(index, modelDetalheSaiuEntrega, ui->tableWidget_final);
}

void Pedidos::on_tableView_cancelado_clicked(const QModelIndex &index)
{
    // The cancelled list stores no order, since no action uses it.
    selecionaPedido(index, modelDetalheCancelados, ui->tableWidget_cancelado);
}

void Pedidos::on_tableView_pedidos_doubleClicked(const QModelIndex &index)
{
    // A double click shows the customer of that row's order; each stage list passes its own model.
    MostraCliente(index.row(), modelEntrada);
}
void Pedidos::on_tableView_preparo_doubleClicked(const QModelIndex &index)
{
    MostraCliente(index.row(), modelProducao);
}
void Pedidos::on_tableView_entrega_doubleClicked(const QModelIndex &index)
{
    MostraCliente(index.row(), modelProntos);
}
void Pedidos::on_tableView_final_doubleClicked(const QModelIndex &index)
{
    MostraCliente(index.row(), modelSaiuEntrega);
}

void Pedidos::mostraTodos(int ate)
{
    // The six stages, each with the model, view, user-column title and status it is laid out with.
    const struct
    {
        QSqlQueryModel *model;
        QTableView *view;
        const char *coluna;
        int status;
    } estagios[] = {
        {modelEntrada, ui->tableView_pedidos, "Caixa", StatusPedido::Entrada},
        {modelProducao, ui->tableView_preparo, "Cozinha", StatusPedido::Cozinha},
        {modelProntos, ui->tableView_entrega, "Entrega", StatusPedido::Pronto},
        {modelSaiuEntrega, ui->tableView_final, "Entrega", StatusPedido::SaiuParaEntrega},
        {modelFinalizados, ui->tableView_acerto, "Entregues", StatusPedido::Finalizado},
        {modelCancelados, ui->tableView_cancelado, "Cancelados", StatusPedido::Cancelado},
    };
    // Lays out every stage whose status value is not above ate, in the order listed.
    for (const auto &e : estagios)
        if (e.status <= ate)
            mostrapedidos(e.model, e.view, QString::fromUtf8(e.coluna), e.status);
}

void Pedidos::on_comboBox_cozinha_activated(int)
{
    // Only records the kitchen user for the entry stage's button; no list is laid out again.
    filtroCozinha = ui->comboBox_cozinha->currentData().toString();
}

void Pedidos::on_comboBox_cozinha_2_activated(int)
{
    // The preparation tab's own kitchen list sets the same filter, lays out the preparation list
    // again and drops the detail of the order shown.
    filtroCozinha = ui->comboBox_cozinha_2->currentData().toString();
    mostrapedidos(modelProducao, ui->tableView_preparo, QStringLiteral("Cozinha"), StatusPedido::Cozinha);
    LimpaDetalhe(ui->tableWidget_preparo);
}

void Pedidos::on_comboBox_entrega_activated(int)
{
    filtroEntregador = ui->comboBox_entrega->currentData().toString();
    mostrapedidos(modelProntos, ui->tableView_entrega, QStringLiteral("Entrega"), StatusPedido::Pronto);
}

void Pedidos::on_comboBox_final_activated(int)
{
    // Resets the entry and payment lists to their first entries before the finished list is laid
    // out again.
    ui->comboBox_finalentrada->setCurrentIndex(0);
    ui->comboBox_pagamento->setCurrentIndex(0);
    filtroFinal = ui->comboBox_final->currentData().toString();
    mostrapedidos(modelFinalizados, ui->tableView_acerto, QStringLiteral("Entregues"), StatusPedido::Finalizado);
    LimpaDetalhe(ui->tableWidget_final);
}

void Pedidos::on_comboBox_pagamento_activated(int)
{
    mostrapedidos(modelFinalizados, ui->tableView_acerto, QStringLiteral("Entregues"), StatusPedido::Finalizado);
}

// Each stage action moves an order only from the stage it is listed in: a list left open
// on one station must not undo what another station did meanwhile.
void Pedidos::on_pushButton_marcarcozinha_clicked()
{
    if (filtroCozinha.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Erro!"), QStringLiteral("Cozinha não selecionado!"));
        return;
    }
    if (pedidoEntrada == 0)
        return;
    // Moves that one order from Entrada to Cozinha, in the chosen kitchen user's name.
    const ResultadoPedidos r = ServicoPedidos::mover(Login::bancoDe(conexao), {pedidoEntrada}, StatusPedido::Entrada,
                                                     StatusPedido::Cozinha, filtroCozinha);
    if (!r.gravado())
        QMessageBox::information(this, QStringLiteral("Produção"),
                                 textoFalha(Login::bancoDe(conexao), QStringLiteral("Erro na gravação de dados!")));
    else if (r.alterados == 0)
        QMessageBox::information(this, QStringLiteral("Produção"), kOutraEstacao);
    // Whatever the outcome, the selection, the detail and the kitchen user are reset, and the
    // entry list is laid out again.
    pedidoEntrada = 0;
    LimpaDetalhe(ui->tableWidget_detalhe);
    ui->comboBox_cozinha->setCurrentIndex(0);
    filtroCozinha = ui->comboBox_cozinha->currentData().toString();
    mostrapedidos(modelEntrada, ui->tableView_pedidos, QStringLiteral("Caixa"), StatusPedido::Entrada);
}

void Pedidos::on_pushButton_marcarcozinha_2_clicked()
{
    if (pedidoPreparo == 0) {
        QMessageBox::critical(this, QStringLiteral("Erro de seleção!"), QStringLiteral("Pedido não selecionado!"));
        return;
    }
    // A failed write shows textoFalha's text; no change means another station moved the order
    // first.
    const ResultadoPedidos r = ServicoPedidos::pronto(Login::bancoDe(conexao), pedidoPreparo);
    if (!r.gravado())
        QMessageBox::information(this, QStringLiteral("Pronto"),
                                 textoFalha(Login::bancoDe(conexao), QStringLiteral("Erro na gravação de dados!")));
    else if (r.alterados == 0)
        QMessageBox::information(this, QStringLiteral("Pronto"), kOutraEstacao);
    pedidoPreparo = 0;
    LimpaDetalhe(ui->tableWidget_preparo);
    // Then the ready list is laid out again.
    mostrapedidos(modelProntos, ui->tableView_entrega, QStringLiteral("Entrega"), StatusPedido::Pronto);
}

void Pedidos::on_pushButton_entrega_clicked()
{
    // The first entry, Retirada, carries no rider and is refused.
    if (filtroEntregador.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Erro!"), QStringLiteral("Retirada não selecionado!"));
        return;
    }
    // A view without a selection model counts as having no rows selected.
    const QModelIndexList linhas = ui->tableView_entrega->selectionModel()
        ? ui->tableView_entrega->selectionModel()->selectedRows()
        : QModelIndexList();
    if (linhas.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Erro de seleção!"),
                                 QStringLiteral("Favor selecionar um pedido para entrega!"));
        return;
    }
    // Index 1 of the rider list is Balcão, whose orders leave with a fee of zero; with any rider,
    // the fee comes from the order's Entrega column.
    const bool balcao = ui->comboBox_entrega->currentIndex() == 1;
    QList<Despacho> pedidos;
    for (const QModelIndex &i : linhas) {
        // Rows with IdEndereco 0 are left out of the dispatch.
        if (valor(modelProntos, i.row(), ColunaEstagio::IdEndereco).toInt() == 0)
            continue;
        pedidos << Despacho{valor(modelProntos, i.row(), ColunaEstagio::Pedido).toInt(),
                            balcao ? Dinheiro()
                                   : Dinheiro::deVariant(valor(modelProntos, i.row(), ColunaEstagio::Entrega))};
    }
    // The dispatch moment in epoch seconds: the column is a number, and the lists show it as hh:mm.
    const ResultadoPedidos r = ServicoPedidos::despachar(Login::bancoDe(conexao), pedidos, filtroEntregador,
                                                         Relogio::agoraSegundos());
    if (!r.gravado())
        QMessageBox::information(this, QStringLiteral("Entrega"),
                                 textoFalha(Login::bancoDe(conexao), QStringLiteral("Erro na gravação de dados!")));
    else if (r.alterados < pedidos.size())
        QMessageBox::information(this, QStringLiteral("Entrega"), kOutraEstacao);
    // Lays out every stage up to out-for-delivery again, then resets the rider and the detail.
    mostraTodos(StatusPedido::SaiuParaEntrega);
    ui->comboBox_entrega->setCurrentIndex(0);
    filtroEntregador = ui->comboBox_entrega->currentData().toString();
    LimpaDetalhe(ui->tableWidget_entrega);
}

void Pedidos::on_pushButton_finalizar_clicked()
{
    // Every selected out-for-delivery row is finished in one call, and the number of changed
    // orders is compared with the number of rows given.
    const QModelIndexList linhas = ui->tableView_final->selectionModel()
        ? ui->tableView_final->selectionModel()->selectedRows()
        : QModelIndexList();
    if (linhas.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Erro de seleção!"),
                                 QStringLiteral("Favor selecionar um pedido para entrega!"));
        return;
    }
    QList<int> pedidos;
    for (const QModelIndex &i : linhas)
        pedidos << valor(modelSaiuEntrega, i.row(), ColunaEstagio::Pedido).toInt();
    // No user is passed for this move.
    const ResultadoPedidos r = ServicoPedidos::mover(Login::bancoDe(conexao), pedidos, StatusPedido::SaiuParaEntrega,
                                                     StatusPedido::Finalizado);
    if (!r.gravado())
        QMessageBox::information(this, QStringLiteral("Finalizar"),
                                 textoFalha(Login::bancoDe(conexao), QStringLiteral("Erro na gravação de dados!")));
    else if (r.alterados < pedidos.size())
        QMessageBox::information(this, QStringLiteral("Finalizar"), kOutraEstacao);
    // Lays out the stages up to finished, then resets the rider list and the final detail.
    mostraTodos(StatusPedido::Finalizado);
    ui->comboBox_entrega->setCurrentIndex(0);
    LimpaDetalhe(ui->tableWidget_final);
}

void Pedidos::on_pushButton_cancela_clicked()
{
    // Who answers for the cancel: the manager at the station, or the one whose password was given.
    QString aprovador = sessao().usuario;
    // A manager at the station approves without a prompt; anyone else must pass PassWord's check,
    // and the user who typed the password becomes the approver.
    int idAprovador = sessao().idUsuario;
    if (!ehGerencia()) {
        // No parent: the prompt drops its window flags and would sit hidden inside this window.
        PassWord senha(conexao, 3);
        senha.exec();
        if (!senha.isOk()) {
            QMessageBox::critical(this, QStringLiteral("Cancelamento de pedido"), QStringLiteral("Senha Incorreta"));
            return;
        }
        aprovador = senha.getUsuario();
        idAprovador = senha.getIdUsuario();
    }
    // The password comes before the confirmation, and both come before the check for a selected
    // order, so someone with no order picked is still asked both.
    if (!confirma(QStringLiteral("Cancelar Pedidos"), QStringLiteral("Cancelar Pedidos.\nConfirma?")))
        return;
    if (ultimoPedido == 0) {
        QMessageBox::information(this, QStringLiteral("Cancelar Pedidos"),
                                 QStringLiteral("Favor selecionar um pedido para cancelar!"));
        return;
    }
    // The same cancel as the order's own window: its payments, transfers and instalments go
    // with it, so that the shift no longer counts them.
    const ResultadoPedidos r = ServicoPedidos::cancelar(Login::bancoDe(conexao), ultimoPedido, aprovador, idAprovador);
    // On success, every stage up to cancelled is laid out again. A refusal shows the service's own
    // reason; any other failure shows a fixed message.
    if (r.gravado())
        mostraTodos(StatusPedido::Cancelado);
    else if (r.status == StatusPedidos::Recusado)
        QMessageBox::critical(this, QStringLiteral("Cancelar Pedidos"), r.erro);
    else
        QMessageBox::information(this, QStringLiteral("Cancelar Pedidos"),
                                 QStringLiteral("Erro no Cancelamento de pedidos!"));
    // The chosen order is forgotten in every case, so a second cancel needs a new click.
    ultimoPedido = 0;
}

// ---- Stage tickets ----

QString Pedidos::MontaHtmlPedido(int idPedido) const
{
    // The ticket's header table: the store lines and operator, then the order's contact, address
    // and money rows.
    QStringList linhas;
    const QStringList loja = QueryUtility::Acompanhamento::LerLojaCabecalho(Login::bancoDe(conexao));
    // The store lines appear only when exactly four fields come back: the first field, the second
    // and third joined by a comma, and the fourth.
    if (loja.size() == 4) {
        linhas << linhaHtml({loja.at(0)}) << linhaHtml({QStringLiteral("%1, %2").arg(loja.at(1), loja.at(2))})
               << linhaHtml({loja.at(3)});
    }
    linhas << linhaHtml({QStringLiteral("Operador"), sessao().usuario}) << linhaHtml({QString()});

    QSqlQueryModel pedido;
    // A failed read is logged, and the ticket keeps only the store and operator rows.
    if (!QueryUtility::Clientes::LerEntregaPedido(nullptr, idPedido, &pedido, Login::bancoDe(conexao))) {
        qCWarning(lcOrders) << "query pedido" << idPedido;
    } else {
        using namespace ColunaEntregaPedido;
        // Every field comes from the first row of the answer.
        const auto v = [&](int c) { return pedido.index(0, c).data(); };
        const QList<QPair<int, QString>> contato = {
            {Nome, QStringLiteral("Nome")}, {Fone, QStringLiteral("Fone")}, {Celular, QStringLiteral("Celular")}};
        // The name, phone and mobile rows are each left out when empty.
        for (const auto &c : contato)
            if (!v(c.first).toString().isEmpty())
                linhas << linhaHtml({c.second, v(c.first).toString()});
        linhas << linhaHtml(
            {QStringLiteral("Rua"), QStringLiteral("%1 %2").arg(v(Rua).toString(), v(Numero).toString())});
        // The building row appears only when there is an apartment, with the block written before
        // it.
        if (!v(Apto).toString().isEmpty())
            linhas << linhaHtml({QStringLiteral("Edifício"),
                                 QStringLiteral("%1 apto:%2").arg(v(Bloco).toString(), v(Apto).toString())});
        if (!v(Desconto).isNull())
            linhas << linhaHtml({QStringLiteral("Desconto R$"), Dinheiro::deVariant(v(Desconto)).texto()});
        // The amount to pay is the delivery fee plus the order total minus the discount.
        linhas << linhaHtml(
            {QStringLiteral("Total R$"),
             (Dinheiro::deVariant(v(Entrega)) + Dinheiro::deVariant(v(Total)) - Dinheiro::deVariant(v(Desconto)))
                 .texto()});
        QString pagamento = QStringLiteral("erro");
        // The payment is named by the first mode whose mask equals the stored value exactly; a
        // combined or unknown value prints "erro".
        for (int i = 0; i < MAX_MODOS_PAG; ++i)
            if (mascarasModoPag[i] == v(Pagamento).toInt()) {
                pagamento = nomesModoPag[i];
                break;
            }
        linhas << linhaHtml({QStringLiteral("Pagamento"), pagamento});
        if (!v(Troco).isNull())
            linhas << linhaHtml({QStringLiteral("Troco para:"), Dinheiro::deVariant(v(Troco)).texto()});
    }
    linhas << linhaHtml({QString()});
    return QStringLiteral("<table border=\"0\">%1</table>").arg(linhas.join(QString()));
}

QString Pedidos::MontaHtmlItens(int idPedido, const QTableWidget *detalhe) const
{
    const auto texto = [detalhe](int r, int c) {
        const QTableWidgetItem *i = detalhe->item(r, c);
        return i ? i->text() : QString();
    };
    QString r = QStringLiteral("Pedido: %1<table border=\"0\">").arg(idPedido);
    r += linhaHtml({QStringLiteral("QTD"), QStringLiteral("DESCR"), QStringLiteral("TIPO"), QStringLiteral("TAMANHO")});
    // Columns 0, 2, 3 and 4 of the detail table are quantity, item, type and size; the code column
    // is left off. A row with a quantity begins an item, so each item after the first is preceded
    // by a blank row.
    for (int l = 0; l < detalhe->rowCount(); ++l) {
        if (l > 0 && !texto(l, 0).isEmpty()) // a blank row between items
            r += linhaHtml({QString()});
        r += linhaHtml({texto(l, 0), texto(l, 2), texto(l, 3), texto(l, 4)});
    }
    return r + QStringLiteral("</table>");
}

void Pedidos::imprimeEstagio(int idPedido, const QTableWidget *detalhe)
{
    // With no stored order, nothing is printed.
    if (idPedido == 0)
        return;
    imprimeTexto(QStringLiteral("<html><body>%1%2</body></html>")
                     .arg(MontaHtmlPedido(idPedido), MontaHtmlItens(idPedido, detalhe)),
                 QString(), true, this);
}

void Pedidos::on_pushButton_imprimirentrada_clicked()
{
    imprimeEstagio(pedidoEntrada, ui->tableWidget_detalhe);
}
void Pedidos::on_pushButton_imprimirpreparo_clicked()
{
    imprimeEstagio(pedidoPreparo, ui->tableWidget_preparo);
}
void Pedidos::on_pushButton_imprimirentrega_clicked()
{
    imprimeEstagio(pedidoPronto, ui->tableWidget_entrega);
}
void Pedidos::on_pushButton_imprimirfinal_clicked()
{
    imprimeEstagio(ultimoPedido, ui->tableWidget_final);
}

void Pedidos::on_comboBox_imprimir_entrada_activated(int)
{
    // Stores the chosen printer for place 2 of this station, then reads it back, so prtEntrada
    // holds what the database now has; the other three lists do the same for their place.
    gravaImpressoraCombo(2, ui->comboBox_imprimir_entrada, sessao().estacao);
    prtEntrada = QueryUtility::Impressao::LerLugarPrt(2, sessao().estacao);
}

void Pedidos::on_comboBox_imprimir_preparo_activated(int)
{
    gravaImpressoraCombo(3, ui->comboBox_imprimir_preparo, sessao().estacao);
    prtPreparo = QueryUtility::Impressao::LerLugarPrt(3, sessao().estacao);
}

void Pedidos::on_comboBox_imprimir_entrega_activated(int)
{
    gravaImpressoraCombo(4, ui->comboBox_imprimir_entrega, sessao().estacao);
    prtEntrega = QueryUtility::Impressao::LerLugarPrt(4, sessao().estacao);
}

void Pedidos::on_comboBox_imprimir_final_activated(int)
{
    gravaImpressoraCombo(5, ui->comboBox_imprimir_final, sessao().estacao);
    prtFinal = QueryUtility::Impressao::LerLugarPrt(5, sessao().estacao);
}

// ---- Cash closings ----

bool Pedidos::LerFechamentos(QSqlQueryModel *model, int status, qint64 horario)
{
    // As called here, status 0 with moment 0 fills the approval list, and status 1 with
    // inicioPrestacao fills the calendar's list.
    qCDebug(lcOrders) << "FechamentoCaixa" << status << horario;
    return QueryUtility::Acompanhamento::LerFechamentosCaixa(model, status, horario);
}

namespace {

// Both lists show when the shift opened and when it was signed, side by side after the
// cashier's name.
void montaFechamentos(QSqlQueryModel *model, QTableView *view)
{
    using namespace ColunaFechamentos;
    // Titles are set on the model each time it is read again.
    const QList<QPair<int, QString>> titulos = {{Nome, QStringLiteral("Caixa")},
                                                {Horario, QStringLiteral("Fechamento")},
                                                {Abertura, QStringLiteral("Troco (R$)")},
                                                {TotalCartao, QStringLiteral("Recebimento\nem cartão (R$)")},
                                                {VendaCartao, QStringLiteral("Vendas\nem cartão (R$)")},
                                                {TotalDinheiro, QStringLiteral("Recebimento\nem dinheiro (R$)")},
                                                {VendaDinheiro, QStringLiteral("Vendas\nem dinheiro (R$)")},
                                                {IdUsuario, QString()},
                                                {Id, QString()},
                                                {IdGerente, QString()},
                                                {UserGerente, QStringLiteral("Gerente")},
                                                {HorAbertura, QStringLiteral("Abertura")},
                                                {TotalPix, QStringLiteral("Recebimento\nem Pix (R$)")},
                                                {VendaPix, QStringLiteral("Vendas\nem Pix (R$)")}};
    for (const auto &t : titulos)
        model->setHeaderData(t.first, Qt::Horizontal, t.second);
    view->setWordWrap(true);
    formatador<DateFormatDelegate>(view, HorAbertura);
    // The closing column's delegate is also given the HorAbertura column number.
    formatador<FechamentoCaixaDelegate>(view, Horario, int(HorAbertura));
    // PIX comes formatted by the database; shown as the other amounts, with a comma.
    for (int c : {Abertura, TotalCartao, VendaCartao, TotalDinheiro, VendaDinheiro, TotalPix, VendaPix})
        formatador<NumberFormatDelegate>(view, c);
    for (int c : {IdUsuario, Id, IdGerente, UserGerente})
        view->setColumnHidden(c, true);
    // Every column in view: the amounts share what the cashier's name, the moments and the fund leave.
    QHeaderView *h = view->horizontalHeader();
    // moveSection puts the opening at the closing's visual place and the closing just after it.
    // Once moved, the condition no longer holds, so later layouts leave the order alone.
    if (h->visualIndex(HorAbertura) > h->visualIndex(Horario))
        h->moveSection(h->visualIndex(HorAbertura), h->visualIndex(Horario));
    QFont fonte = h->font();
    // The header font is set to 8 points. All columns stretch except the four named below, which
    // fit their contents.
    fonte.setPointSize(8);
    h->setFont(fonte);
    h->setSectionResizeMode(QHeaderView::Stretch);
    for (int c : {Nome, HorAbertura, Horario, Abertura})
        h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    view->resizeRowsToContents();
}

} // namespace

void Pedidos::on_pushButton_atualizar_clicked()
{
    // Reads the closings waiting for approval and the rider fees, then clears the figures shown;
    // the transfers of the last shift picked are dropped first.
    modelTransferencias->clear();
    LerFechamentos(modelFechamento, 0, 0);
    montaFechamentos(modelFechamento, ui->tableView_fechamentodecaixa);

    // Fees of the business day by rider; cancelled orders pay no fee.
    QueryUtility::Acompanhamento::LerTaxasEntregadores(calculaInicioDia(horaAbertura), modelEntregadores,
                                                       Login::bancoDe(conexao));
    modelEntregadores->setHeaderData(ColunaTaxaEntregador::Nome, Qt::Horizontal, QStringLiteral("Entregador"));
    modelEntregadores->setHeaderData(ColunaTaxaEntregador::Total, Qt::Horizontal, QStringLiteral("Total (R$)"));
    formatador<NumberFormatDelegate>(ui->tableView_entregadores, ColunaTaxaEntregador::Total);
    ui->tableView_entregadores->setColumnHidden(ColunaTaxaEntregador::IdUsuario, true);
    ui->tableView_entregadores->resizeColumnsToContents();

    // Only the labels are cleared. idFechamento and the moments stay as they were until another
    // row is clicked, and the signature compares the selected row with idFechamento.
    LimparValores();
}

void Pedidos::LerTransfEntregadores(int idEntregador, int idCaixa, qint64 desde, qint64 ate)
{
    // With a rider, that rider's transfers whoever recorded them; else the cashier's.
    QueryUtility::Acompanhamento::LerTransfEntregadores(idEntregador, idCaixa, desde, ate, modelTransferencias,
                                                        Login::bancoDe(conexao));
    // Titles, number format and the hidden id are applied after each read, because the read
    // refills the model.
    modelTransferencias->setHeaderData(ColunaTransfEntregador::Nome, Qt::Horizontal, QStringLiteral("Entregador"));
    modelTransferencias->setHeaderData(ColunaTransfEntregador::Transferido, Qt::Horizontal,
                                       QStringLiteral("Transferência (R$)"));
    formatador<NumberFormatDelegate>(ui->tableView_transferencia, ColunaTransfEntregador::Transferido);
    ui->tableView_transferencia->setColumnHidden(ColunaTransfEntregador::IdUsuario, true);
    ui->tableView_transferencia->resizeColumnsToContents();
}

void Pedidos::LimparValores()
{
    ui->label_entregador->setText(QStringLiteral("Entregador"));
    ui->label_usuario->setText(QStringLiteral("Caixa"));
    // Every figure of the last shift picked goes, its colour too: after an approval none
    // may read as the next shift's.
    QList<QLabel *> valores = rotulosDosValoresDoTurno({ui->groupBox, ui->groupBox_2, ui->groupBox_3});
    valores << ui->label_transferencia_entrega << ui->label_total_entrega << ui->label_saldo_entrega;
    // Each label goes back to "(R$)" with no style.
    for (QLabel *l : qAsConst(valores)) {
        l->setText(QStringLiteral("(R$)"));
        l->setStyleSheet(QString());
    }
}

void Pedidos::on_tableView_fechamentodecaixa_clicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The shift's figures as stored, over its own period: from its opening to its signature
    // (a shift not signed yet runs up to now). Counting from the signature on would take the
    // next shift's money.
    const TurnoCaixa::FigurasPrestacao f = TurnoCaixa::lerPrestacao(
        Login::bancoDe(conexao), valor(modelFechamento, index.row(), ColunaFechamentos::Id).toInt());
    // These members are what the signature button checks and approves: the closing id, the
    // cashier, and the two moments, whose equality means the cashier has not signed.
    idUsuarioCaixa = f.linha.idUsuario;
    idFechamento = f.linha.id;
    horarioFechamento = f.linha.horario;
    aberturaFechamento = f.linha.horAbertura;
    valores = f.prestacao;
    descontos = f.descontos;
    vouchers = f.vouchers;
    // When the two moments are equal, the end is passed as 0.
    LerTransfEntregadores(0, idUsuarioCaixa, aberturaFechamento,
                          horarioFechamento != aberturaFechamento ? horarioFechamento : 0);
    mostraFechamento();
    // The cashier's name is set last, and the approval's audit line reads it from this label.
    ui->label_usuario->setText(f.linha.nome);
}

void Pedidos::mostraFechamento()
{
    // Plain amounts: total sales, discounts, vouchers, the fund, payments and withdrawals.
    const QList<QPair<QLabel *, Dinheiro>> textos = {
        {ui->label_vendatotal, valores.vendaTotal}, {ui->label_vendadescontos, descontos},
        {ui->label_vendaVouchers, vouchers},        {ui->label_receb_troco, valores.troco},
        {ui->label_pagtos, valores.pagamentos},     {ui->label_retirada, valores.retiradas},
    };
    for (const auto &t : textos)
        t.first->setText(t.second.texto());
    // Each bucket's sales, what the cashier counted and the difference.
    const struct
    {
        BaldeTurno balde;
        QLabel *venda, *recebido, *diferenca;
    } baldes[] = {
        {BaldeTurno::Cartao, ui->label_vendacartao, ui->label_receb_cartao, ui->label_result_cartao},
        {BaldeTurno::Dinheiro, ui->label_vendadinheiro, ui->label_receb_dinheiro, ui->label_result_dinheiro},
        {BaldeTurno::Pix, ui->label_vendaPix, ui->label_recebPix, ui->label_resultPix},
    };
    // For card, cash and Pix: the sales, the counted amount and the coloured difference.
    for (const auto &b : baldes) {
        b.venda->setText(valores.venda.valor(b.balde).texto());
        b.recebido->setText(valores.recebido.valor(b.balde).texto());
        colorir(b.diferenca, valores.diferenca.valor(b.balde));
    }
    // The overall result is coloured the same way.
    colorir(ui->label_resultado, valores.resultado);
}

void Pedidos::on_tableView_entregadores_clicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int r = index.row();
    const QSqlRecord entregador = modelEntregadores->record(r);
    // The rider's id and fee total come from the clicked row.
    const int idEntregador = entregador.value(ColunaTaxaEntregador::IdUsuario).toInt();
    const Dinheiro taxas = Dinheiro::deVariant(entregador.value(ColunaTaxaEntregador::Total));
    // The transfers of the same business day as the fees beside them.
    LerTransfEntregadores(idEntregador, 0, calculaInicioDia(horaAbertura));
    Dinheiro transferido;
    // Each transfer of the rider is subtracted: fees of 30.00 with transfers of 20.00 give -20.00
    // transferred and a balance of 10.00.
    for (int i = 0; i < modelTransferencias->rowCount(); ++i) {
        const QSqlRecord t = modelTransferencias->record(i);
        if (t.value(ColunaTransfEntregador::IdUsuario).toInt() == idEntregador)
            transferido -= Dinheiro::deVariant(t.value(ColunaTransfEntregador::Transferido));
    }
    ui->label_entregador->setText(entregador.value(ColunaTaxaEntregador::Nome).toString());
    ui->label_transferencia_entrega->setText(transferido.texto());
    ui->label_total_entrega->setText(taxas.texto());
    ui->label_saldo_entrega->setText((transferido + taxas).texto());
}

void Pedidos::on_pushButton_assinatura_clicked()
{
    // With no closing listed, the button does nothing.
    if (modelFechamento->rowCount() == 0)
        return;
    const QModelIndexList selecionadas = ui->tableView_fechamentodecaixa->selectionModel()->selectedRows();
    if (selecionadas.isEmpty()) {
        QMessageBox::information(this, kAssinatura, QStringLiteral("Selecione uma conta para aprovar!"));
        return;
    }
    if (idAprovador == 0) {
        QMessageBox::information(this, kAssinatura, QStringLiteral("User Admin não encontrado!"));
        return;
    }
    // What is approved is the selected row, with its figures on the screen.
    const QModelIndex linha = selecionadas.first();
    // The figures are read again when the selected row is not the closing shown, so the checks
    // below and the approval both use the selected closing.
    if (valor(modelFechamento, linha.row(), ColunaFechamentos::Id).toInt() != idFechamento)
        on_tableView_fechamentodecaixa_clicked(linha);
    // Equal opening and closing moments mean the cashier has not signed, and such a closing is not
    // approved.
    if (horarioFechamento == aberturaFechamento) {
        QMessageBox::information(this, kAssinatura, QStringLiteral("Prestação não assinada pelo caixa!"));
        return;
    }
    if (!confirma(kAssinatura, QStringLiteral("Confirma a prestação de contas?")))
        return;

    // The approval carries the key that chaveAprovacao gives for this closing. concluir is then
    // told true only when the approval failed with the text of textoGravacaoIncerta.
    const TurnoCaixa::Aprovacao a = TurnoCaixa::aprovar(Login::bancoDe(conexao), idFechamento,
                                                        chaveAprovacao.para(idFechamento));
    chaveAprovacao.concluir(a.status == TurnoCaixa::Aprovacao::Status::Falhou && a.mensagem == textoGravacaoIncerta());
    // A failure or a refusal shows its message and stops.
    if (a.status == TurnoCaixa::Aprovacao::Status::Falhou || a.status == TurnoCaixa::Aprovacao::Status::Recusada) {
        QMessageBox::information(this, kAssinatura, a.mensagem);
        return;
    }
    // Any status other than Aprovada shows the service's message, JaAprovada included, and the
    // lists are still refreshed.
    if (a.status != TurnoCaixa::Aprovacao::Status::Aprovada)
        QMessageBox::information(this, kAssinatura, a.mensagem);
    // The audit line names the closing id, the cashier from label_usuario, and the approver's name
    // and id; an already approved closing logs nothing.
    if (a.status != TurnoCaixa::Aprovacao::Status::JaAprovada) {
        // This station's approval, also one whose answer was lost.
        ServicoAuditoria::registrar(QStringLiteral("Prestação de contas %1 de %2 aprovada por %3 (%4)")
                                        .arg(idFechamento)
                                        .arg(ui->label_usuario->text(), nomeAprovador)
                                        .arg(idAprovador),
                                    Login::bancoDe(conexao));
    }
    // Both lists are read again: the approved closing leaves the waiting list and can appear in
    // the calendar's list.
    on_pushButton_atualizar_clicked();
    on_pushButton_atual_prestacao_clicked();
}

void Pedidos::on_calendarWidget_clicked(const QDate &data)
{
    dataPrestacao = data;
    // Builds midnight of the picked day, with day and month padded to two digits, and parses it
    // back in local time to epoch seconds; the approved list starts from that moment.
    textoInicio = QString::asprintf("%02d/%02d/%04d 00:00:00", data.day(), data.month(), data.year());
    inicioPrestacao = QDateTime::fromString(textoInicio, QStringLiteral("dd/MM/yyyy HH:mm:ss")).toSecsSinceEpoch();
    ui->label_inicio->setText(QStringLiteral("Desde: ") + textoInicio);
    on_pushButton_atual_prestacao_clicked();
}

void Pedidos::on_pushButton_atual_prestacao_clicked()
{
    LerFechamentos(modelPrestacao, 1, inicioPrestacao);
    montaFechamentos(modelPrestacao, ui->tableView_caixasemanal);
}

void Pedidos::on_tableView_caixasemanal_doubleClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int r = index.row();
    QueryUtility::Turnos::LinhaFechamento linha;
    // The closing is read by the row's id; a failed read or an id of 0 opens nothing.
    if (!QueryUtility::Turnos::LerLinhaFechamento(valor(modelPrestacao, r, ColunaFechamentos::Id).toInt(), &linha,
                                                  Login::bancoDe(conexao))
        || linha.id == 0)
        return;
    DetalhesDiario detalhes;
    // The day's details open modally with the cashier, the closing id, both moments, and the cash
    // and card sales.
    detalhes.mostrarDiario(conexao, linha.idUsuario, linha.id, linha.horAbertura, linha.horario, linha.vendaDinheiro,
                           linha.vendaCartao);
    detalhes.exec();
}
