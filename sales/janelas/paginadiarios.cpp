/*
 * Lists one day's orders in a query model under four filter combos and a search text, and shows
 * their totals and average tickets, the lines of a clicked order, and the order window on a double
 * click. definirDia keeps the day as a QDate plus its first and last second in local time, and
 * atualizar reads the orders between those seconds with whatever the combos hold at that moment.
 * Each atualizar also stores a closure in somarPeriodo holding that search's filters and bounds,
 * so the period button later sums what was listed, not what the combos show then. iniciar must run
 * before a double click, since that path uses the printers it lends.
 */
#include "sales/janelas/paginadiarios.h"
#include "ui_paginadiarios.h"

#include "access/janelas/formatadores.h"
#include "cash/janelas/modopagtodelegate.h"
#include "core/codigos.h"
#include "core/configuracoes.h"
#include "data/qu_itens.h"
#include "data/qu_pedidos.h"
#include "data/qu_usuarios.h"
#include "sales/janelas/escolhaimpressoras.h"
#include "sales/janelas/listaspedidos.h"

#include <QDateTime>
#include <QMessageBox>
#include <QSqlQueryModel>

using namespace ListasPedidos;

namespace {

// The totals and averages beside the list; those of a search's full list (the 500 listed)
// offer the period's, which the last search's filters read when asked.
void mostrarTotaisDia(Ui::PaginaDiarios *ui, const QueryUtility::Pedidos::TotaisPedidos &t)
{
    // The period button is offered only when these totals came from the full list (daLista); the
    // period sum later goes through this same function and sets the button again from its own
    // flag.
    ui->pushButton_somarperiodo_final->setVisible(t.daLista);
    // Average ticket per non-table order: 4 orders worth 120,00 show 30,00. With no orders the
    // undivided value is shown instead of dividing by zero.
    const Dinheiro mediaOutros = t.outros != 0 ? t.valorOutros.divididoPor(t.outros) : t.valorOutros;
    // The table average is per person, not per order: 90,00 over 6 people shows 15,00.
    const Dinheiro mediaMesa = t.pessoas != 0 ? t.valorMesas.divididoPor(t.pessoas) : t.valorMesas;
    ui->label_ticketMedioFone->setText(mediaOutros.textoReais());
    ui->label_ticketMedioMesa->setText(mediaMesa.textoReais());
    ui->label_total->setText(t.valor.textoReais());
    ui->label_finaltotaldesconto->setText(t.desconto.textoReais());
    ui->label_finaltotalentrega->setText(t.entrega.textoReais());
    ui->label_finaltotalvalor->setText(t.valor.textoReais());
    // Grand total is goods plus delivery minus discount, e.g. 100,00 + 8,00 - 5,00 = 103,00.
    // Service and couvert have labels of their own and are not added here.
    ui->label_finaltotalpedidos->setText((t.entrega + t.valor - t.desconto).textoReais());
    ui->label_finaltaxaservico->setText(t.servico.textoReais());
    ui->label_couvert->setText(t.couvert.textoReais());
}

} // namespace

PaginaDiarios::PaginaDiarios(QWidget *parent)
    : QWidget(parent), ui(new Ui::PaginaDiarios), modelo(new QSqlQueryModel(this)), linhas(new QSqlQueryModel(this))
{
    ui->setupUi(this);
}

PaginaDiarios::~PaginaDiarios()
{
    delete ui;
}

void PaginaDiarios::iniciar(Login *conexao, EscolhaImpressoras *impressoras)
{
    this->conexao = conexao;
    this->impressoras = impressoras;
}

void PaginaDiarios::preencherFiltros(const QSqlQueryModel *usuarios)
{
    // Each item's data is the value atualizar sends as the filter. The first item of every combo
    // carries an empty string, and the Ok handler puts each combo back on it.
    ui->comboBox_filtroentregador_final->addItem(QStringLiteral("Entrega"), QString());
    ui->comboBox_filtroentregador_final->addItem(QStringLiteral("Balcão"), QStringLiteral("Balcão"));
    ui->comboBox_filtroentregador_final->addItem(QStringLiteral("Mesa"), QStringLiteral("Mesa"));
    ui->comboBox_caixa_final->addItem(QStringLiteral("Caixa"), QString());
    ui->comboBox_entradafinal->addItem(QStringLiteral("Entrada"), QString());
    // The two marketplace entries join the entry filter only when tipoEstabelecimento is 0, each
    // with its code as data.
    if (configuracoes().tipoEstabelecimento == 0) {
        ui->comboBox_entradafinal->addItem(QStringLiteral("iFood"), QStringLiteral("IFOOD"));
        ui->comboBox_entradafinal->addItem(QStringLiteral("Vorlandestino"), QStringLiteral("VORLANDEST"));
    }
    // Columns: 1 username, 3 tipo.
    for (int r = 0; r < usuarios->rowCount(); ++r) {
        const QString nome = usuarios->index(r, ColunaUsuarioVenda::Username).data().toString();
        // The Tipo column decides where a user appears: 16 only in the rider filter, 4 in both
        // cashier and entry, 8 and 64 only in entry, and any other value in none.
        switch (usuarios->index(r, ColunaUsuarioVenda::Tipo).data().toInt()) {
        case 16:
            ui->comboBox_filtroentregador_final->addItem(nome, nome);
            break;
        case 4:
            for (QComboBox *c : {ui->comboBox_caixa_final, ui->comboBox_entradafinal})
                c->addItem(nome, nome);
            break;
        case 8:
        case 64:
            ui->comboBox_entradafinal->addItem(nome, nome);
            break;
        default:
            break;
        }
    }
    ui->comboBox_caixa_final->setCurrentIndex(0);
}

void PaginaDiarios::acrescentarPagamento(const QString &nome, int mascara)
{
    ui->comboBox_pagamento_final->addItem(nome, mascara);
}

void PaginaDiarios::limitarDias(const QDate &primeiro, const QDate &ultimo)
{
    ui->calendarWidget_final->setMinimumDate(primeiro);
    ui->calendarWidget_final->setMaximumDate(ultimo);
}

void PaginaDiarios::ocultarTotais()
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui->label_finaltotalvalor, ui->label_finaltotalentrega,
                                                       ui->label_finaltotaldesconto, ui->label_finaltotalpedidos,
                                                       ui->label_finaltaxaservico, ui->label, ui->label_2, ui->label_3,
                                                       ui->label_4, ui->label_32})
        w->hide();
}

void PaginaDiarios::definirDia(const QDate &dia)
{
    data = dia;
    // Both bounds are local-time seconds since the epoch. The end is 23:59:59, so on a day without
    // a clock change the span is 86399 seconds.
    inicioDia = QDateTime(dia, QTime(0, 0, 0)).toSecsSinceEpoch();
    fimDia = QDateTime(dia, QTime(23, 59, 59)).toSecsSinceEpoch();
}

void PaginaDiarios::mostrarDia(const QDate &dia)
{
    definirDia(dia);
    // The search text is cleared before reading, so a newly chosen day is listed without the
    // previous text filter.
    ui->lineEdit_filtrardiarios->clear();
    ui->label_inicio->setText(QStringLiteral("Data: ") + dia.toString(QStringLiteral("dd/MM/yyyy")));
    atualizar();
}

void PaginaDiarios::on_calendarWidget_final_clicked(const QDate &dia)
{
    mostrarDia(dia);
}

void PaginaDiarios::limparLista()
{
    if (modelo->rowCount() > 0)
        modelo->clear();
}

void PaginaDiarios::limpar()
{
    modelo->clear();
    linhas->clear();
}

void PaginaDiarios::atualizar()
{
    // All filters are taken before vaiLer is emitted and before the list is cleared.
    const QString entrada = ui->comboBox_entradafinal->currentData().toString();
    const QString caixa = ui->comboBox_caixa_final->currentData().toString();
    const QString entregador = ui->comboBox_filtroentregador_final->currentData().toString();
    const int pagamento = ui->comboBox_pagamento_final->currentData().toInt();
    const QString procura = ui->lineEdit_filtrardiarios->text();
    emit vaiLer();
    limparLista();
    // An inicioDia of 0 means the list runs from the epoch up to fimDia, so the "Data:" caption no
    // longer fits and is dropped.
    if (inicioDia == 0)
        ui->label_inicio->clear();
    QueryUtility::Pedidos::TotaisPedidos t;
    // Rows go into modelo and sums into t, which mostrarTotaisDia shows at the very end.
    QueryUtility::Pedidos::LerPedidos(StatusPedido::Todos, entrada, caixa, entregador, procura, pagamento, inicioDia,
                                      fimDia, modelo, false, &t);
    const qint64 de = inicioDia, ate = fimDia;
    // [=] copies the filter values and both bounds, and captures this for ui. A later click on the
    // period button therefore repeats exactly this search, even if the combos or the day have
    // moved since.
    somarPeriodo = [=] {
        QueryUtility::Pedidos::TotaisPedidos periodo;
        if (!QueryUtility::Pedidos::SomarPedidos(StatusPedido::Todos, entrada, caixa, entregador, procura, pagamento,
                                                 de, ate, false, &periodo))
            return false;
        mostrarTotaisDia(ui, periodo);
        return true;
    };

    // Any tipoEstabelecimento other than 0 titles and formats Horario as a date. A value of 0
    // keeps hour formatting and also puts the order-number delegate on Id.
    const bool confeccao = configuracoes().tipoEstabelecimento != 0;
    using namespace ColunaPedido;
    titulos(modelo,
            {{Horario, confeccao ? QStringLiteral("Data da\nVenda") : QStringLiteral("Horário do\nPedido")},
             {CorrelationId, QStringLiteral("Pedido\nOnline")},
             {Pessoas, QStringLiteral("Pessoas/Mesa")},
             {Servico, QStringLiteral("Taxa de\nServiços (R$)")}});
    QTableView *v = ui->tableView_finalizados;
    v->setModel(modelo);
    v->setWordWrap(true);
    v->resizeColumnsToContents();
    v->setColumnWidth(Cliente, 200);
    if (!confeccao)
        delegado<NumeroPedidoDelegate>(v, Id);
    delegado<StatusFormatDelegate>(v, Status);
    delegado<NumberFormatDelegate>(v, Entrega);
    delegado<HourFormatDelegate>(v, HorarioEntrega);
    if (confeccao)
        delegado<DateFormatDelegate>(v, Horario);
    else
        delegado<FormatHourColumn>(v, Horario);
    delegado<FormatHourColumn>(v, Limite);
    delegado<ModoPagtoDelegate>(v, Pagamento);
    delegado<EmbalagemColumDelegate>(v, Embalagem);
    // Only these columns stay visible. The delivery, packaging, table and service ones are added
    // unless tipoEstabelecimento is 1.
    QList<int> mostradas = {Id,       Status,    UserEntrada,   UserCaixa, Total,  Horario,       Cliente,
                            Desconto, Pagamento, CorrelationId, Voucher,   Target, MerchantValor, Couvert};
    // The garment workshop has no rider, delivery, packaging, tables or service.
    if (configuracoes().tipoEstabelecimento != 1)
        mostradas << QList<int>{UserEntrega, Entrega, HorarioEntrega, Limite, Embalagem, Pessoas, IfoodValor, Servico};
    mostrarSoColunas(v, mostradas);
    // Widths are measured again once the column set is final, and Cliente is pinned at 200
    // afterwards because the resize just changed it.
    v->resizeColumnsToContents();
    v->setColumnWidth(ColunaPedido::Cliente, 200);
    v->setWordWrap(true);

    mostrarTotaisDia(ui, t);
}

void PaginaDiarios::on_pushButton_somarperiodo_final_clicked()
{
    // No search yet (an empty function) and a failed SomarPedidos both end in the same warning. On
    // success the labels show the period's totals.
    if (!somarPeriodo || !somarPeriodo())
        QMessageBox::warning(this, QStringLiteral("Totais"), QStringLiteral("Não foi possível somar o período."));
}

void PaginaDiarios::on_comboBox_caixa_final_activated(int)
{
    atualizar();
}

void PaginaDiarios::on_comboBox_filtroentregador_final_activated(int)
{
    atualizar();
}

void PaginaDiarios::on_comboBox_pagamento_final_activated(int)
{
    atualizar();
}

void PaginaDiarios::on_comboBox_entradafinal_activated(int)
{
    atualizar();
}

void PaginaDiarios::on_pushButton_okdiarios_clicked()
{
    for (QComboBox *c : {ui->comboBox_entradafinal, ui->comboBox_caixa_final, ui->comboBox_filtroentregador_final,
                         ui->comboBox_pagamento_final})
        c->setCurrentIndex(0);
    // With tipoEstabelecimento 1, Ok widens the list to everything up to the current day's end.
    // fimDia is kept, and the next definirDia restores the start.
    if (configuracoes().tipoEstabelecimento == 1)
        inicioDia = 0;
    ui->label_inicio->clear();
    atualizar();
}

void PaginaDiarios::on_tableView_finalizados_clicked(const QModelIndex &index)
{
    // An empty list has nothing to expand. Otherwise the clicked row's Id reads that order's lines
    // into linhas for the detail view.
    if (modelo->rowCount() == 0)
        return;
    QueryUtility::Itens::LerItensPedido(modelo->index(index.row(), ColunaPedido::Id).data().toInt(), linhas);
    mostrarLinhas(linhas, ui->tableView_detalhefinalizados);
}

void PaginaDiarios::lerAposPedido()
{
    // This read uses no text filters and the fixed mask 65535 instead of the combos, and asks for
    // no totals. The totals labels and somarPeriodo therefore stay those of the last atualizar.
    // linhas is emptied because the open order may have changed.
    QueryUtility::Pedidos::LerPedidos(StatusPedido::DiaAposMudanca, QString(), QString(), QString(), QString(), 65535,
                                      inicioDia, fimDia, modelo, false);
    linhas->clear();
}

void PaginaDiarios::on_tableView_finalizados_doubleClicked(const QModelIndex &index)
{
    // abrirPedido gets the login connection, the bot (possibly null) and the two final printers.
    // The day is read again only when it returns true.
    if (abrirPedido(this, conexao, bot, ui->tableView_finalizados, index, modelo,
                    impressoras->impressora(EscolhaImpressoras::Final),
                    impressoras->impressora(EscolhaImpressoras::Final2)))
        lerAposPedido();
}
