/*
 * Sales analysis dialog: the constructor creates every model and proxy with the dialog as parent,
 * ties them to the views with fixed column delegates, fills the filter combos and runs the first
 * reports for today. The period inicioPeriodo to fimPeriodo is the state most methods share; the
 * two date buttons change it and then recompute accounts, the daily report and the revenue
 * figures, in that order. Each filter combo stores its data in a member and reruns only the daily
 * report, while a tab click empties the lazily loaded tables and loads the ones of the chosen tab.
 */
#include "reports/janelas/analisevendas.h"
#include "ui_analisevendas.h"

#include "core/codigos.h"
#include "core/configuracoes.h"
#include "core/dinheiro.h"
#include "core/registro.h"
#include "reports/modelopaginado.h"

#include "access/janelas/calendario.h"
#include "access/janelas/formatadores.h"
#include "cash/janelas/modopagtodelegate.h"
#include "access/qjsontablemodel.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "data/qu_analise.h"
#include "data/qu_caixa.h"
#include "data/qu_catalogo.h"
#include "data/qu_modopag.h"
#include "data/leituraconfig.h"

#include <QDebug>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

AnaliseVendas::AnaliseVendas(Login *login, QWidget *parent) : QDialog(parent), ui(new Ui::AnaliseVendas), login(login)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // The wait notice stays up while the constructor queries the database and is closed only at
    // its end.
    AvisoEspera aviso(QString::fromUtf8("Abrindo tela de Análise de Vendas ...."),
                      QStringLiteral("Lendo arquivos, por favor aguarde..."), this, Qt::ApplicationModal);

    const QDate hoje = Relogio::agora().date();
    // The default period is today, from midnight to its last second.
    inicioPeriodo = QDateTime(hoje, QTime(0, 0));
    fimPeriodo = QDateTime(hoje, QTime(23, 59, 59));
    mostraDatas();

    modeloPedidos = new ModeloPaginado(this);
    modeloSat = new ModeloPaginado(this);
    // Each entry is the address of a member pointer, so the loop assigns the new model to that
    // member; the dialog as parent deletes them, which is why the destructor frees only ui.
    for (QSqlQueryModel **m :
         {&modeloUsuarios, &modeloModosPag, &modeloPagamentos, &modeloCartoes, &modeloTipos, &modeloItens,
          &modeloNaoVendidos, &modeloUltimoAno, &modeloAlteracoes, &modeloRetiradas, &modeloMediaFone, &modeloMediaMesa,
          &modeloMediaComanda, &modeloMediaGeral, &modeloFechamentos})
        *m = new QSqlQueryModel(this);
    proxyNaoVendidos = new QSortFilterProxyModel(this);
    proxyUltimoAno = new QSortFilterProxyModel(this);
    // Each column of the weekday table pairs the title shown with the key given under "index".
    QJsonTableModel::Header semana;
    for (const auto &c : {qMakePair(QStringLiteral("Dia"), QStringLiteral("dia")),
                          qMakePair(QStringLiteral("Total (R$)"), QStringLiteral("total")),
                          qMakePair(QString::fromUtf8("Média (R$)"), QStringLiteral("media")),
                          qMakePair(QStringLiteral("Dias"), QStringLiteral("dias"))})
        semana.append({{QStringLiteral("title"), c.first}, {QStringLiteral("index"), c.second}});
    modeloDiaSemana = new QJsonTableModel(semana, this);

    // Without tabs every table counts as a table.
    int quantidade = 0;
    // quantidade starts at 0 and is passed with baseComanda to lerConfigPar; primeiraComandaDe
    // then replaces baseComanda using both values.
    lerConfigPar(baseComanda, quantidade);
    baseComanda = primeiraComandaDe(baseComanda, quantidade);

    // Column formats are fixed; the models behind the views change.
    for (int c : {ColunaPaginaPedidos::Desconto, ColunaPaginaPedidos::Entrega, ColunaPaginaPedidos::Total})
        ui->tableView_diario->setItemDelegateForColumn(c, new NumberFormatDelegate(this));
    ui->tableView_diario->setItemDelegateForColumn(ColunaPaginaPedidos::Pagamento, new ModoPagtoDelegate(this));
    ui->tableView_diario->setItemDelegateForColumn(ColunaPaginaPedidos::Horario, new DateFormatDelegate(this));
    ui->tableView_diario->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->tableView_diario->setWordWrap(true);
    ui->tableView_faturamento->setItemDelegateForColumn(ColunaFaturamentoModo::ModoPagto, new ModoPagtoDelegate(this));
    ui->tableView_faturamento->setItemDelegateForColumn(ColunaFaturamentoModo::Total, new NumberFormatDelegate(this));
    ui->tableView_faturamentocartao->setItemDelegateForColumn(ColunaFaturamentoCartao::Total,
                                                              new NumberFormatDelegate(this));
    ui->tableView_faturamentocartao->setItemDelegateForColumn(ColunaFaturamentoCartao::Liquido,
                                                              new NumberFormatDelegate(this));
    ui->tableView_retiradas->setItemDelegateForColumn(ColunaRetiradaPeriodo::Data, new DateFormatDelegate(this));
    ui->tableView_retiradas->setItemDelegateForColumn(ColunaRetiradaPeriodo::Valor, new NumberFormatDelegate(this));
    ui->tableView_naoVendidos->setItemDelegateForColumn(ColunaItemNaoVendido::Preco, new NumberFormatDelegate(this));
    ui->tableView_ultimoAno->setItemDelegateForColumn(ColunaItemVendidoDesde::Total, new NumberFormatDelegate(this));
    ui->tableView_diario->setModel(modeloPedidos);
    ui->tableView_faturamento->setModel(modeloPagamentos);
    ui->tableView_faturamentocartao->setModel(modeloCartoes);
    ui->tableView_retiradas->setModel(modeloRetiradas);
    ui->tableView_selecao->setModel(modeloFechamentos);
    ui->tableView_sat->setModel(modeloSat);
    ui->tableView_diaSemana->setModel(modeloDiaSemana);
    ui->tableView_alteracoes->setModel(modeloAlteracoes);
    // With dynamic sorting the proxies re-sort each time lerNaoVendidos or lerUltimoAno sets a new
    // query on their source models.
    for (QSortFilterProxyModel *p : {proxyNaoVendidos, proxyUltimoAno})
        p->setDynamicSortFilter(true);
    proxyNaoVendidos->setSourceModel(modeloNaoVendidos);
    proxyUltimoAno->setSourceModel(modeloUltimoAno);
    ui->tableView_naoVendidos->setModel(proxyNaoVendidos);
    ui->tableView_ultimoAno->setModel(proxyUltimoAno);
    for (QTableView *v : {ui->tableView_naoVendidos, ui->tableView_ultimoAno}) {
        ordenarPeloCabecalho(v);
        v->setWordWrap(true);
    }

    // Must run before the first reports: it sets the filter and mask members from each combo's
    // first entry.
    preencheCombos();

    ui->tabWidget->setCurrentIndex(0);
    // Every figure of "Faturamento" is there from the start, not after a first click on a
    // tab, and follows the period.
    contasEDespesas();
    RelatorioDiario();
    figurasFaturamento();

    // The daily CSV and send buttons start disabled.
    ui->pushButton_csvdiario->setEnabled(false);
    ui->pushButton_diariotelegram->setEnabled(false);
    // With no configured token the three send buttons are hidden as well.
    if (configuracoes().telegramToken.isEmpty()) {
        ui->pushButton_diariotelegram->hide();
        ui->pushButton_senditens->hide();
        ui->pushButton_sendfaturamento->hide();
    }
    aviso.fechar();
}

AnaliseVendas::~AnaliseVendas()
{
    delete ui;
}

// Each combo starts with a placeholder entry: payment and status carry a value of their own, the
// other filters an empty string.
void AnaliseVendas::preencheCombos()
{
    ui->comboBox_pagamento->addItem(QStringLiteral("Formas de Pagamento"), 255);
    // The payment entries carry the mask read from the payment modes, followed by a fixed "Vários"
    // entry and, by establishment type, either "Carnê" or "Pgto Online".
    QueryUtility::ModosPagamento::LerModosPagamento(1, modeloModosPag);
    for (int r = 0; r < modeloModosPag->rowCount(); ++r)
        ui->comboBox_pagamento->addItem(modeloModosPag->index(r, ColunaModoPagamento::Nome).data().toString(),
                                        modeloModosPag->index(r, ColunaModoPagamento::Mask).data().toInt());
    ui->comboBox_pagamento->addItem(QString::fromUtf8("Vários "), 16);
    if (configuracoes().tipoEstabelecimento == 1)
        ui->comboBox_pagamento->addItem(QString::fromUtf8("Carnê "), 128);
    else
        ui->comboBox_pagamento->addItem(QStringLiteral("Pgto Online "), 32);

    ui->comboBox_status->addItem(QStringLiteral("Status"), StatusPedido::Todos);
    ui->comboBox_status->addItem(QStringLiteral("Entregues"), StatusPedido::Entregues);
    ui->comboBox_status->addItem(QStringLiteral("Cancelados"), StatusPedido::Cancelado);
    maskStatus = ui->comboBox_status->currentData().toInt();

    QueryUtility::Analise::LerTodosUsuarios(modeloUsuarios);

    ui->comboBox_entrega->addItem(QStringLiteral("Entrega"), QString());
    ui->comboBox_entrega->addItem(QString::fromUtf8("Balcão"), QString::fromUtf8("Balcão"));
    ui->comboBox_entrada->addItem(QStringLiteral("Entrada"), QString());
    for (QComboBox *c : {ui->comboBox_caixa, ui->comboBox_mesas, ui->comboBox_caixaDiario})
        c->addItem(QStringLiteral("Caixa"), QString());

    // Columns are found by name; if one is missing its index is invalid, its data reads as 0 or
    // empty, and no user is added to any combo.
    const int colTipo = modeloUsuarios->record().indexOf(QStringLiteral("tipo"));
    const int colNome = modeloUsuarios->record().indexOf(QStringLiteral("username"));
    for (int r = 0; r < modeloUsuarios->rowCount(); ++r) {
        const int tipo = modeloUsuarios->index(r, colTipo).data().toInt();
        const QString nome = modeloUsuarios->index(r, colNome).data().toString();
        // One user can fill several combos: type 4 goes to both cashier combos and also to entry
        // and tables, 16 only to delivery, 8 and 64 to entry and tables.
        if (tipo == 4) {
            ui->comboBox_caixa->addItem(nome, nome);
            ui->comboBox_caixaDiario->addItem(nome, nome);
        }
        if (tipo == 16)
            ui->comboBox_entrega->addItem(nome, nome);
        if (tipo == 8 || tipo == 4 || tipo == 64) {
            ui->comboBox_entrada->addItem(nome, nome);
            ui->comboBox_mesas->addItem(nome, nome);
        }
    }
    // Only when tipoEstabelecimento is 0 are two fixed external sources added to the entry combo,
    // each with its own code as data.
    if (configuracoes().tipoEstabelecimento == 0) {
        ui->comboBox_entrada->addItem(QStringLiteral("iFood"), QStringLiteral("IFOOD"));
        ui->comboBox_entrada->addItem(QStringLiteral("Vorlandestino"), QStringLiteral("VORLANDEST"));
    }

    QueryUtility::Catalogo::LerTipos(modeloTipos);
    ui->comboBox_tipo->addItem(QStringLiteral("Tipos"), QString());
    for (int r = 0; r < modeloTipos->rowCount(); ++r) {
        const QString tipo = modeloTipos->index(r, ColunaTipo::Nome).data().toString();
        ui->comboBox_tipo->addItem(tipo, tipo);
    }

    // The filters start from the placeholders selected above.
    filtroEntrega = ui->comboBox_entrega->currentData().toString();
    filtroEntrada = ui->comboBox_entrada->currentData().toString();
    filtroCaixa = ui->comboBox_caixa->currentData().toString();
    maskPagamento = ui->comboBox_pagamento->currentData().toInt();
}

void AnaliseVendas::mostraDatas()
{
    // Only the dates are shown; the times are always the start and the end of the day.
    const QString formato = QStringLiteral("dd/MM/yyyy");
    ui->pushButton_dataInicial->setText(QStringLiteral("Data Inicial: ") + inicioPeriodo.date().toString(formato));
    ui->pushButton_dataFinal->setText(QStringLiteral("Data Final: ") + fimPeriodo.date().toString(formato));
}

void AnaliseVendas::on_pushButton_dataInicial_clicked()
{
    Calendario c;
    c.dataDeSegundos(inicioPeriodo.toSecsSinceEpoch());
    c.setModal(true);
    c.exec();
    // The start always becomes midnight of the chosen day; if the end now falls before it, the end
    // moves to the last second of that day, e.g. a period from the 10th to the 12th with the 15th
    // chosen becomes the 15th alone.
    inicioPeriodo = QDateTime(c.selectedDate(), QTime(0, 0));
    if (fimPeriodo < inicioPeriodo)
        fimPeriodo = QDateTime(inicioPeriodo.date(), QTime(23, 59, 59));
    mostraDatas();
    // Recomputes in the same order as the constructor.
    contasEDespesas();
    RelatorioDiario();
    figurasFaturamento();
}

void AnaliseVendas::on_pushButton_dataFinal_clicked()
{
    Calendario c;
    c.dataDeSegundos(fimPeriodo.toSecsSinceEpoch());
    c.setModal(true);
    c.exec();
    // The whole last day, its last minute included.
    fimPeriodo = QDateTime(c.selectedDate(), QTime(23, 59, 59));
    // The mirror case: with a period from the 10th to the 12th, choosing the 5th as end makes the
    // 5th the whole period.
    if (fimPeriodo < inicioPeriodo)
        inicioPeriodo = QDateTime(fimPeriodo.date(), QTime(0, 0));
    mostraDatas();
    contasEDespesas();
    RelatorioDiario();
    figurasFaturamento();
}

void AnaliseVendas::on_comboBox_entrega_activated(const QString &)
{
    // Only the daily report depends on these filters, so the other figures are not recomputed.
    filtroEntrega = ui->comboBox_entrega->currentData().toString();
    RelatorioDiario();
}

void AnaliseVendas::on_comboBox_pagamento_activated(const QString &)
{
    maskPagamento = ui->comboBox_pagamento->currentData().toInt();
    RelatorioDiario();
}

void AnaliseVendas::on_comboBox_caixa_activated(const QString &)
{
    filtroCaixa = ui->comboBox_caixa->currentData().toString();
    RelatorioDiario();
}

void AnaliseVendas::on_comboBox_status_activated(const QString &)
{
    maskStatus = ui->comboBox_status->currentData().toInt();
    RelatorioDiario();
}

void AnaliseVendas::on_comboBox_entrada_activated(const QString &)
{
    filtroEntrada = ui->comboBox_entrada->currentData().toString();
    RelatorioDiario();
}

void AnaliseVendas::on_comboBox_tipo_activated(int)
{
    // The category is read again from the combo by the item refresh itself.
    on_pushButton_atualizaritens_clicked();
}

void AnaliseVendas::on_comboBox_mesas_activated(const QString &)
{
    // Reloads the table changes for the new selection.
    alteracoesMesas();
}

void AnaliseVendas::contasEDespesas()
{
    // Both sums cover the whole period and are kept in members as well as shown.
    contasPagas = somaContasPagas(inicioPeriodo, fimPeriodo);
    totalDespesas = somaDespesas(inicioPeriodo, fimPeriodo);
    ui->label_contaspagas->setText(QStringLiteral("R$ ") + contasPagas.texto());
    ui->label_despesas->setText(QStringLiteral("R$ ") + totalDespesas.texto());
}

void AnaliseVendas::on_tabWidget_tabBarClicked(int indice)
{
    // These three tables are emptied on every tab click, so tabs 4 and 5 always reload and leaving
    // them drops their rows.
    modeloNaoVendidos->clear();
    modeloUltimoAno->clear();
    modeloAlteracoes->clear();
    auto datas = [this](bool ligadas) {
        ui->pushButton_dataInicial->setEnabled(ligadas);
        ui->pushButton_dataFinal->setEnabled(ligadas);
    };
    // The date buttons are enabled only on tab 0; tabs 1, 3, 4 and 5 disable them, and any other
    // index, 2 included, changes nothing and loads nothing.
    switch (indice) {
    case 0:
        datas(true);
        figurasFaturamento();
        break;
    case 1:
        datas(false);
        TotalDiario();
        break;
    case 3:
        datas(false);
        qCDebug(lcReports) << "tab faturamento";
        // Tab 3 recomputes everything that depends on the period.
        contasEDespesas();
        RelatorioDiario();
        figurasFaturamento();
        break;
    case 4:
        datas(false);
        naoVendidos();
        break;
    case 5:
        datas(false);
        alteracoesMesas();
        break;
    default:
        break;
    }
}
