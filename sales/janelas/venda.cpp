// Construction and lifetime of the sales window.
#include "sales/janelas/venda.h"
#include "core/papel.h"
#include "ui_venda.h"

#include "access/servicoauditoria.h"

#include "tables/servicomesas.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/pintores.h"
#include "core/janelas/dialogos.h"
#include "core/codigos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "ifood/cliente.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "core/utilitarios.h"
#include "data/qu_catalogo.h"
#include "data/qu_config.h"
#include "data/qu_impressao.h"
#include "data/qu_itens.h"
#include "data/qu_loja.h"
#include "data/qu_mesas.h"
#include "data/qu_modopag.h"
#include "data/qu_pedidos.h"
#include "data/qu_usuarios.h"
#include "printing/janelas/filaimpressaojanela.h"
#include "sales/janelas/paginaabertos.h"
#include "sales/janelas/paginaatendimento.h"
#include "sales/janelas/paginaconsignacao.h"
#include "sales/janelas/paginacrediario.h"
#include "sales/janelas/paginadelivery.h"
#include "sales/janelas/paginadiarios.h"
#include "sales/janelas/paginamesas.h"
#include "sales/janelas/paginapagamentos.h"
#include "sales/janelas/paginapainel.h"
#include "sales/regrasvenda.h"
#include "data/leituraconfig.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>

namespace {

// Returns v as LerConfig leaves it; callers read an empty result as unset, as the iFood item-check
// tag below does when it falls back to "0".
QString tagTexto(int tag)
{
    QString v;
    QueryUtility::Config::LerConfig(tag, v);
    return v;
}

// A page this store or role does not use is not shown at all: an empty, dead tab reads as
// a page nobody finished.
void semPagina(QTabWidget *paginas, int pagina)
{
    // The tab is disabled as well as hidden because completaLoja later tests isTabEnabled(4) to
    // decide whether the consignment page survives; hiding alone would leave that test true.
    paginas->setTabEnabled(pagina, false);
    paginas->setTabVisible(pagina, false);
}

} // namespace

// The constructor builds the form, models and queries, then starts each page with the login's
// connection and the shared printer choices, wires the pages' signals, and finally shapes the tabs
// by store type and role; several steps read what an earlier one filled.
Venda::Venda(Login *conexao, QWidget *parent) : QDialog(parent, Qt::WindowFlags())
{
    // ui is a plain pointer that the destructor deletes; it has no parent to do so.
    ui = new Ui::Venda;
    ui->setupUi(this);
    // Replaces the dialog's default flags so the window gets minimize and maximize buttons like a
    // main window.
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);

    // Every model lives as long as the window.
    for (QSqlQueryModel **m : {&modeloUsuarios, &modeloModosPagamento, &modeloPagtoData, &modeloAuxiliar, &modeloLoja})
        *m = new QSqlQueryModel(this);

    // Runs before anything else reads the store, so a table definition that does not match the
    // configured count is reported before the window is built.
    verificaDefinicaoMesas();
    aberturaTela = Relogio::agora();
    // conexao may be null; the queries below then use the application's default database
    // connection.
    this->conexao = conexao;

    trayIcon = new QSystemTrayIcon(QIcon(QStringLiteral("images/vd_pq.png")), this);
    // The icon is created in every case but only shown where a system tray exists.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        trayIcon->setVisible(true);

    // The page receives the address of impressoras, which lerImpressoras only fills further down,
    // so the page must read the choices when it prints, not now.
    ui->atendimento->iniciar(conexao, &impressoras);
    // The page calls back into the window before a sale takes money; the lambda captures this,
    // which holds because the page belongs to this window's form.
    ui->atendimento->setTurnoAberto([this] { return turnoAbertoParaVenda(); });
    ServicoAuditoria::registrar(QStringLiteral("Venda"));
    Plataforma::cliente().estado = 2;
    // Fills the payment-mode model whose rows later become filter entries on the delivery and day
    // pages.
    QueryUtility::ModosPagamento::LerModosPagamento(1, modeloModosPagamento);

    // Another station may have changed these since the start.
    recarregarConfig(configuracoes(), {TagConfig::TempoDelivery, TagConfig::TempoBalcao, TagConfig::DirCupons});
    ui->paginaPainel->mostrarTempos();

    // A malformed setting keeps the tab numbering as it was.
    lerPartesComanda(tagTexto(TagConfig::Comanda), &configuracoes().baseComanda, &configuracoes().qtdeComanda);

    // Both queries are heap objects outside the QObject tree, so the destructor deletes them.
    const QSqlDatabase db = conexao ? conexao->db : QSqlDatabase::database();
    querySelecao = new QSqlQuery(db);
    queryAuxiliar = new QSqlQuery(db);

    // Each page below gets the same EscolhaImpressoras by address, so a choice changed on the
    // panel is seen by every page at once.
    impressoras.lerImpressoras();
    ui->paginaPainel->iniciar(conexao, &impressoras);
    ui->paginaPagamentos->iniciar(conexao, &impressoras);
    ui->paginaCrediario->iniciar(conexao);
    ui->paginaAbertos->iniciar(conexao, &impressoras);
    ui->mesas->iniciar(conexao);
    ui->paginaConsignacao->iniciar(conexao, &impressoras);
    ui->paginaDiarios->iniciar(conexao, &impressoras);
    // modeloUsuarios is still empty here; preencheCombosUsuarios fills it below, and the page
    // keeps the model, not a copy of its rows.
    ui->paginaDelivery->iniciar(conexao, &impressoras, modeloUsuarios);
    // The delivery list read lets the day's list go; an order changed there is read again
    // in the day's list.
    connect(ui->paginaDelivery, &PaginaDelivery::vaiLer, ui->paginaDiarios, &PaginaDiarios::limparLista);
    connect(ui->paginaDelivery, &PaginaDelivery::pedidoAlterado, ui->paginaDiarios, &PaginaDiarios::lerAposPedido);
    // The day's list read: the other order lists are let go.
    connect(ui->paginaDiarios, &PaginaDiarios::vaiLer, this, &Venda::LimparListasPedidos);
    // The customer or consigned order chosen on the consignment page is the sale's.
    connect(ui->paginaConsignacao, &PaginaConsignacao::clienteEscolhido, ui->atendimento,
            &PaginaAtendimento::escolherCliente);
    connect(ui->paginaConsignacao, &PaginaConsignacao::consignadoEscolhido, ui->atendimento,
            &PaginaAtendimento::escolherConsignado);
    // What the order-entry page does that the rest of the window follows.
    connect(ui->atendimento, &PaginaAtendimento::listasParaLimpar, this, &Venda::LimparListasPedidos);
    connect(ui->atendimento, &PaginaAtendimento::pedidosOnlineVistos, this,
            [this] { ui->paginaDiarios->definirDia(Relogio::agora().date()); });
    connect(ui->atendimento, &PaginaAtendimento::vendaGravada, this, &Venda::avisaImpressaoDaVenda);
    connect(ui->atendimento, &PaginaAtendimento::carneParaImprimir, ui->paginaCrediario,
            &PaginaCrediario::imprimirCarne);
    // A day's payments read: the lists of the other pages are let go, as a page switch does.
    connect(ui->paginaPagamentos, &PaginaPagamentos::diaLido, this, [this] {
        ui->paginaCrediario->limpar();
        ui->paginaDelivery->limpar();
        ui->paginaDiarios->limpar();
    });
    connect(ui->paginaPainel, &PaginaPainel::fecharSistema, this, &Venda::pedirFechamento);
    connect(ui->paginaPainel, &PaginaPainel::usuarioTrocado, this, &Venda::habilitaImpressoras);
    // The store's settings may have changed its number of tables.
    connect(ui->paginaPainel, &PaginaPainel::lojaConfigurada, this, [this] {
        // Only for store type 0; mostraAtendimentoMesa shows or hides the tables tab again after
        // the panel's store settings change the number of tables.
        if (configuracoes().tipoEstabelecimento == 0)
            mostraAtendimentoMesa();
    });

    preencheCombosUsuarios();
    preencheFiltros();
    QueryUtility::Loja::LerRestaurante(modeloLoja);

    // Tab 4 starts disabled and is enabled only when consignment is on. completaLoja reads this
    // enabled state to decide whether to hide the tab, so this must run before montaAtendimento.
    ui->tabWidget_2->setTabEnabled(4, false);
    if (configuracoes().consignacaoLigada) {
        ui->tabWidget_2->setTabEnabled(4, true);
        ui->paginaDiarios->acrescentarPagamento(QStringLiteral("Consignação"), 8);
    }
    // One entry per payment-mode row goes to both lists, after the fixed entries preencheFiltros
    // added; for example, three rows add three entries to each page.
    for (int r = 0; r < modeloModosPagamento->rowCount(); ++r) {
        const QSqlRecord linha = modeloModosPagamento->record(r);
        const QString nome = linha.value(QStringLiteral("modo_pagamento")).toString();
        const int mascara = linha.value(QStringLiteral("mask")).toInt();
        ui->paginaDelivery->acrescentarPagamento(nome, mascara);
        ui->paginaDiarios->acrescentarPagamento(nome, mascara);
    }

    verificaSat();

    ui->paginaPainel->permitirCardapio(plataformaPronta);
    ui->atendimento->habilitarAtivarItens(plataformaPronta);

    // The 100 ms timer drives SearchItem, the window's poll; it is parented to the window, so it
    // goes away with it.
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &Venda::SearchItem);
    timer->start(100);

    checarItensIfoodTag = tagTexto(TagConfig::IfoodConfereItem);
    // An unset tag is stored as "0", so the field never holds an empty value.
    if (checarItensIfoodTag.isEmpty())
        checarItensIfoodTag = QStringLiteral("0");
    // Cashback is on for any nonzero integer; text that does not parse gives toInt() 0, which
    // leaves it off.
    ui->atendimento->ligarCashback(tagTexto(TagConfig::CashbackAtivo).toInt() != 0);

    const QDate hoje = Relogio::agora().date();
    // Managers may pick back 90 days and others 30, up to tomorrow; for example, on 31 January a
    // non-manager can choose from 1 January to 1 February.
    ui->paginaDiarios->limitarDias(hoje.addDays(ehGerencia() ? -90 : -30), hoje.addDays(1));
    ui->paginaDiarios->definirDia(hoje);

    habilitaImpressoras();
    montaAtendimento();

    ui->atendimento->mostrarAtendimento();
    // An error alarm with empty text clears the panel's alarm line.
    ui->paginaPainel->mostrarAlarme(PaginaPainel::Alarme::Erro, QString());
    // Told over the open window, once it shows: a box before it would look like a second
    // sales window, and the window does open.
    avisarPapel = !temPapel({Papel::Caixa, Papel::Garcom});
    verificaImpressoras();
    setWindowState(windowState() | Qt::WindowMaximized);
    // The window opens on the first tab whatever page the form was saved on.
    ui->tabWidget_2->setCurrentIndex(0);
    coresFixas();
}

void Venda::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The flag is cleared before the box is scheduled, so a later show, such as a restore from
    // minimized, never repeats the notice.
    if (!avisarPapel)
        return;
    avisarPapel = false;
    // A zero-delay single shot runs after the show event has returned, so the box appears over the
    // visible window, which is its parent.
    QTimer::singleShot(0, this, [this] {
        QMessageBox aviso(QMessageBox::Critical, QStringLiteral("Vendas"),
                          configuracoes().tipoEstabelecimento == 0
                              ? QStringLiteral("Você não está logado como CAIXA/GARÇOM!")
                              : QStringLiteral("Você não está logado como CAIXA!"),
                          QMessageBox::Ok, this);
        aviso.setInformativeText(configuracoes().tipoEstabelecimento == 0
                                     ? QString::fromUtf8("A janela de vendas abre mesmo assim; pedidos de balcão e de "
                                                         "mesa só são enviados por CAIXA ou GARÇOM.")
                                     : QString::fromUtf8("A janela de vendas abre mesmo assim; a venda só é enviada "
                                                         "por CAIXA ou GERENTE."));
        aviso.exec();
    });
}

Venda::~Venda()
{
    // Logged first, while the window and its connection still exist.
    ServicoAuditoria::registrar(QStringLiteral("Fechando Venda"));
    // msgFechamento may still be null; deleting a null pointer does nothing. Models, timer and
    // tray icon are children of the window and are freed with it.
    delete msgFechamento;
    delete querySelecao;
    delete queryAuxiliar;
    delete ui;
}

void Venda::setBot(Telegram::Bot *bot)
{
    // The window and three pages hold the same pointer, so a later call replaces it everywhere at
    // once.
    this->bot = bot;
    ui->paginaPainel->setBot(bot);
    ui->paginaDiarios->setBot(bot);
    ui->paginaDelivery->setBot(bot);
}

void Venda::setConexao(int *lojaOnline)
{
    // Only the address is lent, so the pages see later changes to the program-wide store id
    // without being told again.
    this->lojaOnline = lojaOnline;
    ui->paginaPainel->setLojaOnline(lojaOnline);
    ui->paginaDelivery->setLojaOnline(lojaOnline);
    ui->atendimento->setLojaOnline(lojaOnline);
}

void Venda::verificaDefinicaoMesas()
{
    const int linhas = QueryUtility::Mesas::ContarDefinicoesMesas();
    // A negative count means the definitions could not be read, which is treated like a mismatch;
    // for example, 20 configured tables with 18 rows defined shows the box, but only for store
    // type 0.
    const bool lida = linhas >= 0;
    if ((!lida || linhas != configuracoes().quantidadeMesas) && configuracoes().tipoEstabelecimento == 0)
        QMessageBox::critical(
            this, QStringLiteral("Erro na Definição de Mesas"),
            QStringLiteral("Por favor, atualize sua definição de mesas antes de iniciar as operações"));
}

void Venda::preencheCombosUsuarios()
{
    // The users model is read first because the delivery page and the day page build their staff
    // filters from it.
    QueryUtility::Usuarios::LerUsuariosVenda(modeloUsuarios);
    ui->paginaDelivery->preencherFiltros();

    ui->atendimento->preencherFiltros();
    ui->paginaDiarios->preencherFiltros(modeloUsuarios);
}

void Venda::preencheFiltros()
{
    const QList<QPair<QString, int>> pagamentos = {
        {QStringLiteral("Vários "), 16}, {QStringLiteral("Pgto Online "), 32}, {QStringLiteral("Aberto "), 64}};
    // The heading entry goes first on both lists; store type 0 then adds three fixed entries to
    // both, type 1 adds only a credit entry to the day list and prepares the credit page, and any
    // other type gets the heading alone.
    ui->paginaDelivery->acrescentarPagamento(QStringLiteral("Formas de Pagamento"), 255);
    ui->paginaDiarios->acrescentarPagamento(QStringLiteral("Formas de Pagamento"), 255);
    if (configuracoes().tipoEstabelecimento == 0) {
        for (const auto &p : pagamentos) {
            ui->paginaDelivery->acrescentarPagamento(p.first, p.second);
            ui->paginaDiarios->acrescentarPagamento(p.first, p.second);
        }
    } else if (configuracoes().tipoEstabelecimento == 1) {
        ui->paginaCrediario->prepararLista();
        ui->paginaCrediario->mostrarTotais();
        ui->paginaDiarios->acrescentarPagamento(QStringLiteral("Crediário"), 128);
    }
}

void Venda::verificaSat()
{
    // Without SAT the coupon area still shows, but the panel marks SAT off and no item check is
    // made.
    if (sessao().modoSat == 0) {
        ui->atendimento->mostrarCupom();
        ui->paginaPainel->mostrarSat(false);
        return;
    }
    // The result of the panel's SAT item check is kept on the window; the check runs once per
    // opening.
    itensSatConsultados = ui->paginaPainel->conferirItensSat(QStringLiteral("S@t: OK"));
    if (!impressoras.estacaoTemImpressora())
        QMessageBox::information(this, QStringLiteral("Impressão de Cupom Fiscal"),
                                 QStringLiteral("Esta máquina não imprime Cupom Fiscal"));
    ui->atendimento->mostrarCupom();
    ui->paginaPainel->mostrarSat(true);
}

void Venda::montaAtendimento()
{
    // Store type 0 gets the tables handling and the store completion; type 1 loses tabs 1 and 3
    // and the panel's delivery parts; any other type keeps every tab.
    ui->atendimento->montarAtendimento();
    if (configuracoes().tipoEstabelecimento == 0) {
        mostraAtendimentoMesa();
        completaLoja();
        return;
    }
    if (configuracoes().tipoEstabelecimento == 1) {
        for (int pagina : {1, 3})
            semPagina(ui->tabWidget_2, pagina);
        ui->paginaPainel->semEntrega();
    }
}

void Venda::mostraAtendimentoMesa()
{
    ui->atendimento->mostrarAtendimentoMesa();
    // Safe to call again: a nonzero table count turns tab 3 back on and names it "Mesas", and zero
    // hides it.
    if (configuracoes().quantidadeMesas != 0) {
        ui->tabWidget_2->setTabEnabled(3, true);
        ui->tabWidget_2->setTabVisible(3, true);
        ui->tabWidget_2->setTabText(3, QStringLiteral("Mesas"));
        return;
    }
    semPagina(ui->tabWidget_2, 3);
}

void Venda::completaLoja()
{
    // Waiters also lose tabs 1 and 2; tabs 5, 6 and 7 are always hidden here.
    if (ehGarcom()) {
        for (int pagina : {1, 2})
            semPagina(ui->tabWidget_2, pagina);
    }
    for (int pagina : {5, 6, 7})
        semPagina(ui->tabWidget_2, pagina);
    // Consignment keeps its page, with its name, when the store consigns.
    if (!ui->tabWidget_2->isTabEnabled(4))
        semPagina(ui->tabWidget_2, 4);

    const QDate hoje = Relogio::agora().date();
    ui->paginaDelivery->definirHoje();

    ui->paginaPainel->mostrarIfood();
    // iFood's station: the orders still waiting there are the online alarm's.
    if (Ifood::cliente().ativo && Ifood::cliente().hostname == sessao().estacao) {
        // A local model that is dropped at the end of the block; only its row count is used. The
        // period runs from the delivery page's start to the day after its end, so orders on the
        // last day count.
        QSqlQueryModel pendentes;
        QueryUtility::Pedidos::LerPedidos(StatusPedido::AguardandoAprovacao, QString(), QString(), QString(), QString(),
                                          65535, ui->paginaDelivery->inicio().toSecsSinceEpoch(),
                                          ui->paginaDelivery->fim().addDays(1).toSecsSinceEpoch(), &pendentes, false);
        // The flag is only raised here, never cleared.
        if (pendentes.rowCount() > 0)
            Plataforma::cliente().novoPedido = true;
    }
    ui->paginaDiarios->mostrarDia(hoje);

    // A failure is reported and construction goes on.
    if (!ServicoMesas::renovarLivres())
        QMessageBox::critical(this, QStringLiteral("Limpeza Mapa Celular"),
                              QStringLiteral("Erro na Limpeza dos mapas das mesas no celular"));
    ui->atendimento->completarLoja();

    ui->paginaDelivery->ocultarTotais();
    ui->paginaDiarios->ocultarTotais();
}

void Venda::verificaImpressoras()
{
    QStringList caminhos;
    // A path without ':' counts as misconfigured; break stops at the first one, so at most one box
    // appears, and only store type 0 sees it.
    if (QueryUtility::Impressao::LerCaminhosImpressoras(sessao().estacao, &caminhos)) {
        for (const QString &caminho : qAsConst(caminhos)) {
            if (!caminho.contains(QLatin1Char(':'))) {
                if (configuracoes().tipoEstabelecimento == 0)
                    QMessageBox::critical(this, QStringLiteral("Configuração de impressão"),
                                          QStringLiteral("Existem impressoras não configuradas corretamente!"));
                break;
            }
        }
    } else {
        // A failed read is only logged; the menu check below still runs.
        qCWarning(lcSales) << "verificaImpressoras";
    }
    QString menus;
    // Menu items with no printer are reported for every store type, listed in the box text.
    if (ui->atendimento->MenusSemImpressao(menus))
        QMessageBox::critical(this, QStringLiteral("Configuração de impressão"),
                              QStringLiteral("Existem itens não configurados para impressão:\n%1").arg(menus));
}

void Venda::coresFixas()
{
    ui->atendimento->colorir();
    ui->paginaDelivery->colorir();
    ui->paginaPainel->colorir();
}
