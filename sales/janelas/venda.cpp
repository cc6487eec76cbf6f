// Construction and lifetime of the sales window.
#include "sales/janelas/venda.h"
#include "core/papel.h"
#include "ui_venda.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/pintores.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "ifood/cliente.h"
#include "core/janelas/login.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/utilitarios.h"
#include "data/qu_auditoria.h"
#include "data/qu_catalogo.h"
#include "data/qu_config.h"
#include "data/qu_fiscal.h"
#include "data/qu_impressao.h"
#include "data/qu_itens.h"
#include "data/qu_loja.h"
#include "data/qu_mesas.h"
#include "data/qu_modopag.h"
#include "data/qu_pedidos.h"
#include "data/qu_usuarios.h"
#include "printing/janelas/filaimpressaojanela.h"
#include "sales/janelas/paginaabertos.h"
#include "sales/janelas/paginaconsignacao.h"
#include "sales/janelas/paginacrediario.h"
#include "sales/janelas/paginadelivery.h"
#include "sales/janelas/paginadiarios.h"
#include "sales/janelas/paginamesas.h"
#include "sales/janelas/paginapagamentos.h"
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

QString tagTexto(int tag)
{
    QString v;
    QueryUtility::LerConfig(tag, v);
    return v;
}

// A page this store or role does not use is not shown at all: an empty, dead tab reads as
// a page nobody finished.
void semPagina(QTabWidget *paginas, int pagina)
{
    paginas->setTabEnabled(pagina, false);
    paginas->setTabVisible(pagina, false);
}

} // namespace

Venda::Venda(Login *conexao, QWidget *parent) : QDialog(parent, Qt::WindowFlags())
{
    ui = new Ui::Venda;
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);

    // Every model lives as long as the window.
    for (QSqlQueryModel **m : {&modeloMenu, &modeloCardapio, &modeloAdicionais, &modeloSelecao, &modeloCliente,
                               &modeloEndereco, &modeloCarrinho, &modeloUsuarios, &modeloModosPagamento, &modeloPagtoData,
                               &modeloAuxiliar, &modeloTipos, &modeloSatConfig, &modeloLoja})
        *m = new QSqlQueryModel(this);

    verificaDefinicaoMesas();
    aberturaTela = Relogio::agora();
    this->conexao = conexao;

    trayIcon = new QSystemTrayIcon(QIcon(QStringLiteral("images/vd_pq.png")), this);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        trayIcon->setVisible(true);

    entregaGratis();
    proxyCardapio = new QSortFilterProxyModel(this);
    QueryUtility::GravarAuditoria(QStringLiteral("Venda"));
    ui->label_nomerestaurante->setText(configuracoes().nomeLoja);
    ui->label_nomeRest->setText(configuracoes().nomeLoja);
    Plataforma::cliente().estado = 2;
    QueryUtility::LerModosPagamento(1, modeloModosPagamento);
    ShowUser(ui->label_userid, ui->label_funcao);

    // Another station may have changed these since the start.
    recarregarConfig(configuracoes(), {TagConfig::TempoDelivery, TagConfig::TempoBalcao, TagConfig::DirCupons});
    AtualizaConfig();

    QueryUtility::LerMenuByTipo(modeloMenu, 1);
    for (int r = 0; r < modeloMenu->rowCount(); ++r)
        ui->comboBox_menu_2->addItem(modeloMenu->index(r, 0).data().toString(), modeloMenu->index(r, 1).data().toInt());

    // A malformed setting keeps the tab numbering as it was.
    lerPartesComanda(tagTexto(TagConfig::Comanda), &configuracoes().baseComanda, &configuracoes().qtdeComanda);

    const QSqlDatabase db = conexao ? conexao->db : QSqlDatabase::database();
    querySelecao = new QSqlQuery(db);
    queryAuxiliar = new QSqlQuery(db);

    opcoesMenu = ProcuraCardapio(ui->tableView_cardapio_2, ui->comboBox_menu_2, ui->comboBox_tipo_2,
                                 ui->comboBox_tamanho_2, ui->lineEdit_filtrar_2, ui->label_maxsel_2);

    // The user's leftover cart at this station only: an order the same user is entering at
    // another station stays there.
    QueryUtility::ApagarCartEstacao(idUsuario, hostname);
    QueryUtility::LerCart(hostname, modeloCarrinho);
    AtualizaCarrinho(modeloCarrinho, ui->tableWidget_carrinho_2);
    tipoAtendimento = Atendimento::Balcao;
    SomaCarrinho();
    AtualizaTotal(tipoAtendimento, ui->label_total_2, ui->label_valorentrega_2, ui->label_valor_2);

    impressoras.lerImpressoras();
    for (const auto &c : {std::make_pair(EscolhaImpressoras::Atendimento, ui->comboBox_impressoras_2),
                          std::make_pair(EscolhaImpressoras::Pedidos, ui->comboBox_impressoras_pedidos),
                          std::make_pair(EscolhaImpressoras::Final, ui->comboBox_impressora_final),
                          std::make_pair(EscolhaImpressoras::Atendimento2, ui->comboBox_impressoras_3),
                          std::make_pair(EscolhaImpressoras::Pedidos2, ui->comboBox_impressora_pedidos_2),
                          std::make_pair(EscolhaImpressoras::Final2, ui->comboBox_impressora_final2)})
        impressoras.mostrar(c.first, c.second);
    ui->paginaPagamentos->iniciar(conexao, &impressoras);
    ui->paginaCrediario->iniciar(conexao);
    ui->paginaAbertos->iniciar(conexao, &impressoras);
    ui->mesas->iniciar(conexao);
    ui->paginaConsignacao->iniciar(conexao, &impressoras);
    ui->paginaDiarios->iniciar(conexao, &impressoras);
    ui->paginaDelivery->iniciar(conexao, &impressoras, modeloUsuarios);
    // The delivery list read lets the day's list go; an order changed there is read again
    // in the day's list.
    connect(ui->paginaDelivery, &PaginaDelivery::vaiLer, ui->paginaDiarios, &PaginaDiarios::limparLista);
    connect(ui->paginaDelivery, &PaginaDelivery::pedidoAlterado, ui->paginaDiarios, &PaginaDiarios::lerAposPedido);
    // The day's list read: the other order lists are let go.
    connect(ui->paginaDiarios, &PaginaDiarios::vaiLer, this, &Venda::LimparListasPedidos);
    // The customer or consigned order chosen on the consignment page is the sale's.
    connect(ui->paginaConsignacao, &PaginaConsignacao::clienteEscolhido, this, [this](int cliente, int endereco) {
        idCliente = cliente;
        idEndereco = endereco;
    });
    connect(ui->paginaConsignacao, &PaginaConsignacao::consignadoEscolhido, this,
            [this](int pedido) { idConsignado = pedido; });
    // A day's payments read: the lists of the other pages are let go, as a page switch does.
    connect(ui->paginaPagamentos, &PaginaPagamentos::diaLido, this, [this] {
        ui->paginaCrediario->limpar();
        ui->paginaDelivery->limpar();
        ui->paginaDiarios->limpar();
    });

    preencheCombosUsuarios();
    preencheFiltros();
    QueryUtility::LerRestaurante(modeloLoja);

    ui->tabWidget_2->setTabEnabled(4, false);
    if (configuracoes().consignacaoLigada) {
        ui->tabWidget_2->setTabEnabled(4, true);
        ui->paginaDiarios->acrescentarPagamento(QStringLiteral("Consignação"), 8);
    }
    for (int r = 0; r < modeloModosPagamento->rowCount(); ++r) {
        const QSqlRecord linha = modeloModosPagamento->record(r);
        const QString nome = linha.value(QStringLiteral("modo_pagamento")).toString();
        const int mascara = linha.value(QStringLiteral("mask")).toInt();
        ui->paginaDelivery->acrescentarPagamento(nome, mascara);
        ui->paginaDiarios->acrescentarPagamento(nome, mascara);
    }

    idSatConfig = QueryUtility::LerSatConfig(hostname, modeloSatConfig);
    verificaSat();

    ui->pushButton_alterarcardapio->setEnabled(plataformaPronta);
    ui->pushButton_ativar->setEnabled(plataformaPronta);

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &Venda::SearchItem);
    timer->start(100);

    checarItensIfoodTag = tagTexto(TagConfig::IfoodConfereItem);
    if (checarItensIfoodTag.isEmpty())
        checarItensIfoodTag = QStringLiteral("0");
    cashbackLigado = tagTexto(TagConfig::CashbackAtivo).toInt() != 0;
    if (!cashbackLigado)
        ui->pushButton_cashback->hide();

    const QDate hoje = Relogio::agora().date();
    ui->paginaDiarios->limitarDias(hoje.addDays(ehGerencia() ? -90 : -30), hoje.addDays(1));
    ui->paginaDiarios->definirDia(hoje);

    habilitaImpressoras();
    montaAtendimento();

    tipoAtendimento = ui->comboBox_atendimento->currentData().toInt();
    SomaCarrinho();
    AtualizaTotal(tipoAtendimento, ui->label_total_2, ui->label_valorentrega_2, ui->label_valor_2);
    ui->label_msgerror->clear();
    ui->lineEdit_filtrar_2->setFocusPolicy(Qt::StrongFocus);
    ui->lineEdit_filtrar_2->setFocus();
    if (!temPapel({Papel::Caixa, Papel::Garcom}))
        QMessageBox::critical(this, QStringLiteral("Vendas"),
                              configuracoes().tipoEstabelecimento == 0
                                  ? QStringLiteral("Você não está logado como CAIXA/GARÇOM!")
                                  : QStringLiteral("Você não está logado como CAIXA!"));
    verificaImpressoras();
    setWindowState(windowState() | Qt::WindowMaximized);
    ui->tabWidget_2->setCurrentIndex(0);

    if (configuracoes().printModo == 0) {
        ui->label_tcpserver->setText(QStringLiteral("Pooling"));
        ui->label_tcpserver->setStyleSheet(QStringLiteral("QLabel{ background-color: green }"));
        ui->label_tcpserver->setToolTip(QString::fromUtf8(
            "Impressão pela fila: a estação do caixa confere a fila de impressão a cada poucos segundos "
            "e imprime os pedidos das suas impressoras."));
    } else if (configuracoes().printModo == 3) {
        ui->label_tcpserver->setText(QStringLiteral("Servidor de Impressão: porta %1").arg(portaServidor));
        ui->label_tcpserver->setStyleSheet(servidorAtivo ? QStringLiteral("QLabel{ background-color: green }")
                                                         : QStringLiteral("QLabel{ background-color: red }"));
    }
    coresFixas();
    ui->tabWidget_impressoras->setCurrentIndex(0);
}

Venda::~Venda()
{
    QueryUtility::GravarAuditoria(QStringLiteral("Fechando Venda"));
    delete msgFechamento;
    delete querySelecao;
    delete queryAuxiliar;
    delete ui;
}

void Venda::setBot(Telegram::Bot *bot)
{
    this->bot = bot;
    ui->paginaDiarios->setBot(bot);
    ui->paginaDelivery->setBot(bot);
}

void Venda::setConexao(int *lojaOnline)
{
    this->lojaOnline = lojaOnline;
    ui->paginaDelivery->setLojaOnline(lojaOnline);
}

void Venda::verificaDefinicaoMesas()
{
    const int linhas = QueryUtility::ContarDefinicoesMesas();
    const bool lida = linhas >= 0;
    if ((!lida || linhas != configuracoes().quantidadeMesas) && configuracoes().tipoEstabelecimento == 0)
        QMessageBox::critical(
            this, QStringLiteral("Erro na Definição de Mesas"),
            QStringLiteral("Por favor, atualize sua definição de mesas antes de iniciar as operações"));
}

void Venda::preencheCombosUsuarios()
{
    QueryUtility::LerUsuariosVenda(modeloUsuarios);
    ui->paginaDelivery->preencherFiltros();

    QueryUtility::LerTipos(modeloTipos);
    ui->comboBox_tipo_2->addItem(QStringLiteral("Tipos"), QString());
    for (int r = 0; r < modeloTipos->rowCount(); ++r) {
        const QString tipo = modeloTipos->index(r, 0).data().toString();
        ui->comboBox_tipo_2->addItem(tipo, tipo);
    }
    ui->comboBox_tipo_2->setCurrentIndex(0);
    QueryUtility::LerTamanhos(modeloTipos);
    ui->comboBox_tamanho_2->addItem(QStringLiteral("Tamanho"), QString());
    for (int r = 0; r < modeloTipos->rowCount(); ++r) {
        const QString tamanho = modeloTipos->index(r, 0).data().toString();
        ui->comboBox_tamanho_2->addItem(tamanho, tamanho);
    }
    ui->comboBox_tamanho_2->setCurrentIndex(0);
    ui->paginaDiarios->preencherFiltros(modeloUsuarios);
}

void Venda::preencheFiltros()
{
    const QList<QPair<QString, int>> pagamentos = {
        {QStringLiteral("Vários "), 16}, {QStringLiteral("Pgto Online "), 32}, {QStringLiteral("Aberto "), 64}};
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
        ui->pushButton_atendonline->hide();
        ui->checkBox_retirarBalcao->hide();
    }
}

void Venda::verificaSat()
{
    if (g_modoSat == 0) {
        impressoras.imprimirCupom = false;
        ui->checkBox_imprimircupom->setChecked(false);
        ui->checkBox_imprimircupom->setEnabled(false);
        ui->pushButton_ligasat->setText(QStringLiteral("S@T"));
        ui->pushButton_ligasat->setStyleSheet(QStringLiteral("QPushButton{ background-color: red }"));
        return;
    }
    itensSatConsultados = alarmeItensSemSat(QStringLiteral("S@t: OK"));
    if (!impressoras.estacaoTemImpressora())
        QMessageBox::information(this, QStringLiteral("Impressão de Cupom Fiscal"),
                                 QStringLiteral("Esta máquina não imprime Cupom Fiscal"));
    impressoras.imprimirCupom = configuracoes().imprimeCupom;
    ui->checkBox_imprimircupom->setChecked(impressoras.imprimirCupom);
    ui->pushButton_ligasat->setText(QStringLiteral("S@T"));
    ui->pushButton_ligasat->setStyleSheet(QStringLiteral("QPushButton{ background-color: green }"));
}

bool Venda::alarmeItensSemSat(const QString &textoOk)
{
    const bool leu = QueryUtility::LerItensSemSat(modeloAuxiliar);
    if (leu) {
        if (modeloAuxiliar->rowCount() > 0) {
            QMessageBox::critical(this, QStringLiteral("SAT Config"),
                                  QStringLiteral("Existem itens que não estão com classificação fiscal"));
            ui->label_itensSat->setStyleSheet(QStringLiteral("QLabel{ background-color: red }"));
            ui->label_itensSat->setText(QStringLiteral("S@t: ERRO!"));
        } else {
            ui->label_itensSat->setStyleSheet(QStringLiteral("QLabel{ background-color: green }"));
            ui->label_itensSat->setText(textoOk);
        }
    }
    modeloAuxiliar->clear();
    return leu;
}

void Venda::montaAtendimento()
{
    const bool garcom = ehGarcom();
    if (!garcom) {
        ui->comboBox_atendimento->addItem(QStringLiteral("Balcão"), Atendimento::Balcao);
        ui->comboBox_atendimento->setCurrentIndex(ui->comboBox_atendimento->count() - 1);
    }
    if (configuracoes().tipoEstabelecimento == 0) {
        if (!garcom)
            ui->comboBox_atendimento->addItem(QStringLiteral("Telefone"), Atendimento::Telefone);
        mostraAtendimentoMesa();
        if (configuracoes().quantidadeMesas != 0 && ehGarcom())
            on_comboBox_atendimento_activated(ui->comboBox_atendimento->findText(QStringLiteral("Mesa")));
        completaLoja();
        return;
    }
    if (configuracoes().tipoEstabelecimento == 1) {
        ui->groupBox_cardapio->setTitle(QStringLiteral("Catálogo"));
        ui->checkBox_viagem->setEnabled(false);
        ui->checkBox_viagem->hide();
        for (int pagina : {1, 3})
            semPagina(ui->tabWidget_2, pagina);
        ui->label_sabores->setText(QStringLiteral("Itens:"));
        for (QWidget *w : std::initializer_list<QWidget *>{ui->label_entrega_2, ui->label_valorentrega_2,
                                                           ui->pushButton_entrega, ui->pushButton_entrega_balcao,
                                                           ui->pushButton_ifoodonoff, ui->pushButton_ativar})
            w->hide();
        ui->comboBox_atendimento->addItem(QStringLiteral("Crediário"), Atendimento::Crediario);
        if (configuracoes().consignacaoLigada)
            ui->comboBox_atendimento->addItem(QStringLiteral("Consignação"), Atendimento::Consignacao);
        ui->pushButton_vlandeonoff->hide();
    }
}

void Venda::mostraAtendimentoMesa()
{
    QComboBox *atendimento = ui->comboBox_atendimento;
    const int mesa = atendimento->findData(Atendimento::Mesa);
    if (configuracoes().quantidadeMesas != 0) {
        if (mesa < 0)
            atendimento->addItem(QStringLiteral("Mesa"), Atendimento::Mesa);
        ui->tabWidget_2->setTabEnabled(3, true);
        ui->tabWidget_2->setTabVisible(3, true);
        ui->tabWidget_2->setTabText(3, QStringLiteral("Mesas"));
        return;
    }
    // An order being taken for a table keeps its choice until it is done.
    if (mesa >= 0 && atendimento->currentIndex() != mesa)
        atendimento->removeItem(mesa);
    semPagina(ui->tabWidget_2, 3);
}

void Venda::completaLoja()
{
    if (ehGarcom()) {
        for (int pagina : {1, 2})
            semPagina(ui->tabWidget_2, pagina);
    }
    for (int pagina : {5, 6, 7})
        semPagina(ui->tabWidget_2, pagina);
    // Consignment keeps its page, with its name, when the store consigns.
    if (!ui->tabWidget_2->isTabEnabled(4))
        semPagina(ui->tabWidget_2, 4);
    ui->groupBox_cardapio->setTitle(QStringLiteral("Cardápio"));
    ui->label_sabores->setText(QStringLiteral("Sabores:"));

    const QDate hoje = Relogio::agora().date();
    ui->paginaDelivery->definirHoje();

    ui->pushButton_ifoodonoff->setText(QStringLiteral("iFood"));
    if (!Ifood::cliente().ativo) {
        ui->pushButton_ifoodonoff->setStyleSheet(QStringLiteral("QPushButton{ background-color: red }"));
        ui->pushButton_ifoodonoff->hide();
    } else {
        ui->pushButton_ifoodonoff->setStyleSheet(configuracoes().ifoodStatusLoja == QLatin1String("AVAILABLE")
                                                     ? QStringLiteral("QPushButton{ background-color: green }")
                                                     : QStringLiteral("QPushButton{ background-color: red }"));
        if (Ifood::cliente().hostname == hostname) {
            ui->pushButton_ifoodonoff->setEnabled(true);
            QSqlQueryModel pendentes;
            QueryUtility::LerPedidos(4224, QString(), QString(), QString(), QString(), 65535,
                                     ui->paginaDelivery->inicio().toSecsSinceEpoch(),
                                     ui->paginaDelivery->fim().addDays(1).toSecsSinceEpoch(), &pendentes, false);
            if (pendentes.rowCount() > 0)
                Plataforma::cliente().novoPedido = true;
        } else {
            ui->pushButton_ifoodonoff->setEnabled(false);
            ui->pushButton_ifoodonoff->setStyleSheet(
                QStringLiteral("QPushButton{ background-color: grey; color:black }"));
        }
    }
    if (Plataforma::cliente().hostAtivo != hostname)
        ui->pushButton_ativar->setEnabled(false);
    ui->comboBox_tamanho_2->hide();
    ui->paginaDiarios->mostrarDia(hoje);

    if (QueryUtility::ApagarMesasLivres())
        QueryUtility::CriarMesas();
    else
        QMessageBox::critical(this, QStringLiteral("Limpeza Mapa Celular"),
                              QStringLiteral("Erro na Limpeza dos mapas das mesas no celular"));
    SetarTabDefault(1);

    ui->pushButton_vendascliente->hide();
    ui->paginaDelivery->ocultarTotais();
    ui->paginaDiarios->ocultarTotais();
}

void Venda::verificaImpressoras()
{
    QStringList caminhos;
    if (QueryUtility::LerCaminhosImpressoras(hostname, &caminhos)) {
        for (const QString &caminho : qAsConst(caminhos)) {
            if (!caminho.contains(QLatin1Char(':'))) {
                if (configuracoes().tipoEstabelecimento == 0)
                    QMessageBox::critical(this, QStringLiteral("Configuração de impressão"),
                                          QStringLiteral("Existem impressoras não configuradas corretamente!"));
                break;
            }
        }
    } else {
        qCWarning(lcSales) << "verificaImpressoras";
    }
    QString menus;
    if (MenusSemImpressao(menus))
        QMessageBox::critical(this, QStringLiteral("Configuração de impressão"),
                              QStringLiteral("Existem itens não configurados para impressão:\n%1").arg(menus));
}

void Venda::coresFixas()
{
    const auto cor = [](QWidget *w, const char *estilo) { w->setStyleSheet(QString::fromUtf8(estilo)); };
    for (QWidget *w : std::initializer_list<QWidget *>{ui->pushButton_finalizarcompra_2, ui->pushButton_entrega_balcao,
                                                       ui->pushButton_teste})
        cor(w, "QPushButton{ background-color: darkgreen }");
    for (QWidget *w :
         std::initializer_list<QWidget *>{ui->pushButton_ativar, ui->pushButton_alterarcardapio, ui->pushButton_caixa})
        cor(w, "QPushButton{ background-color: yellow }");
    cor(ui->comboBox_atendimento, "QComboBox{ background-color: blue }");
    cor(ui->comboBox_menu_2, "QComboBox{ background-color: cyan }");
    cor(ui->pushButton_analisevendas, "QPushButton{ background-color: blue }");
    cor(ui->pushButton_sat, "QPushButton{ background-color: darkcyan }");
    ui->paginaDelivery->colorir();
    for (QWidget *w : std::initializer_list<QWidget *>{ui->pushButton_entrega, ui->pushButton_printFilaPrt,
                                                       ui->pushButton_aprovaCaixa})
        cor(w, "QPushButton{ background-color: green }");
    for (QWidget *w :
         std::initializer_list<QWidget *>{ui->pushButton_delFilaPrt, ui->pushButton_despesas, ui->pushButton_fechar})
        cor(w, "QPushButton{ background-color: red }");
    for (QWidget *w : std::initializer_list<QWidget *>{ui->pushButton_impressoras, ui->pushButton_contasapagar})
        cor(w, "QPushButton{ background-color: darkred }");
    cor(ui->pushButton_enviocupons, "QPushButton{ background-color: cyan }");
    cor(ui->pushButton_areaentrega, "QPushButton{ background-color: darkblue }");
    cor(ui->pushButton_usuarios, "QPushButton{ background-color: magenta }");
    cor(ui->pushButton_trocarusuario, "QPushButton{ background-color: darkmagenta }");
    cor(ui->pushButton_config, "QPushButton{ background-color: chartreuse}");
    cor(ui->pushButton_controlados, "QPushButton{ background-color: cyan}");
}

void Venda::ShowUser(QLabel *usuario, QLabel *funcao)
{
    usuario->setText(usuarioLogado);
    funcao->setText(nomeFuncao(tipoUsuario));
}

void Venda::AtualizaConfig()
{
    ui->pushButton_entrega->setText(QStringLiteral("Delivery:%1 min").arg(configuracoes().tempoDelivery));
    ui->pushButton_entrega_balcao->setText(QStringLiteral("Balcão:%1 min").arg(configuracoes().tempoBalcao));
}
