// Construction of the order-entry page, its attendance modes (counter, delivery, table or
// tab, consignment, credit), the customer panel and the windows its buttons open.
#include "sales/janelas/paginaatendimento.h"
#include "ui_paginaatendimento.h"

#include "access/servicoauditoria.h"

#include "orders/carrinho.h"

#include "access/janelas/password.h"
#include "core/configuracoes.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/integracoes.h"
#include "core/janelas/dialogos.h"
#include "access/janelas/login.h"
#include "core/papel.h"
#include "core/sessao.h"
#include "customers/janelas/cadastrocliente.h"
#include "data/qu_catalogo.h"
#include "data/qu_clientes.h"
#include "data/qu_itens.h"
#include "data/qu_parcelas.h"
#include "data/qu_pedidos.h"
#include "loyalty/janelas/cashback.h"
#include "platform/cliente.h"
#include "platform/online/janelas/ligarcardapio.h"
#include "platform/online/janelas/pedidoonline.h"
#include "reports/janelas/historico.h"
#include "sales/janelas/escolhaimpressoras.h"
#include "sales/regrasvenda.h"
#include "sales/servicoconsignacao.h"

#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>

// Each query model and the proxy is created with this page as parent, so Qt deletes them with the
// page. Only ui is deleted by hand, in the destructor.
PaginaAtendimento::PaginaAtendimento(QWidget *parent)
    : QWidget(parent),
      ui(new Ui::PaginaAtendimento),
      modeloMenu(new QSqlQueryModel(this)),
      modeloCardapio(new QSqlQueryModel(this)),
      proxyCardapio(new QSortFilterProxyModel(this)),
      modeloAdicionais(new QSqlQueryModel(this)),
      modeloSelecao(new QSqlQueryModel(this)),
      modeloCliente(new QSqlQueryModel(this)),
      modeloEndereco(new QSqlQueryModel(this)),
      modeloCarrinho(new QSqlQueryModel(this)),
      modeloTipos(new QSqlQueryModel(this))
{
    ui->setupUi(this);
}

PaginaAtendimento::~PaginaAtendimento()
{
    delete ui;
}

// The order matters. The connection and printers are stored first because later steps and the
// slots use them. The sections combo must be filled before ProcuraCardapio reads its current
// section. The mode must be set before SomaCarrinho and AtualizaTotal, which compute by mode.
void PaginaAtendimento::iniciar(Login *conexao, EscolhaImpressoras *impressoras)
{
    this->conexao = conexao;
    this->impressoras = impressoras;
    entregaGratis();
    ui->label_nomeRest->setText(configuracoes().nomeLoja);

    // Each section row becomes a combo item showing its name, with its id as the item's data.
    // Later code looks up the section by that data.
    QueryUtility::Catalogo::LerMenuByTipo(modeloMenu, 1);
    for (int r = 0; r < modeloMenu->rowCount(); ++r)
        ui->comboBox_menu_2->addItem(modeloMenu->index(r, ColunaMenuTipo::Nome).data().toString(),
                                     modeloMenu->index(r, ColunaMenuTipo::Id).data().toInt());
    // The value ProcuraCardapio returns is kept in opcoesMenu for later inserts into the cart.
    opcoesMenu = ProcuraCardapio(ui->tableView_cardapio_2, ui->comboBox_menu_2, ui->comboBox_tipo_2,
                                 ui->comboBox_tamanho_2, ui->lineEdit_filtrar_2, ui->label_maxsel_2);

    // The user's leftover cart at this station only: an order the same user is entering at
    // another station stays there.
    esvaziaCarrinhoEstacao(sessao().idUsuario, sessao().estacao);
    QueryUtility::Itens::LerCart(sessao().estacao, modeloCarrinho);
    AtualizaCarrinho(modeloCarrinho, ui->tableWidget_carrinho_2);
    // A freshly set up page always starts at the counter, whatever the combo shows.
    tipoAtendimento = Atendimento::Balcao;
    SomaCarrinho();
    AtualizaTotal(tipoAtendimento, ui->label_total_2, ui->label_valorentrega_2, ui->label_valor_2);
}

void PaginaAtendimento::setLojaOnline(int *lojaOnline)
{
    this->lojaOnline = lojaOnline;
}

void PaginaAtendimento::setTurnoAberto(std::function<bool()> turnoAberto)
{
    turnoAbertoParaVenda = std::move(turnoAberto);
}

// Each combo opens with a "no filter" entry whose data is an empty string. modeloTipos is reused
// for the sizes, so the types must be copied into their combo before LerTamanhos overwrites the
// model.
void PaginaAtendimento::preencherFiltros()
{
    QueryUtility::Catalogo::LerTipos(modeloTipos);
    ui->comboBox_tipo_2->addItem(QStringLiteral("Tipos"), QString());
    for (int r = 0; r < modeloTipos->rowCount(); ++r) {
        const QString tipo = modeloTipos->index(r, ColunaTipo::Nome).data().toString();
        ui->comboBox_tipo_2->addItem(tipo, tipo);
    }
    ui->comboBox_tipo_2->setCurrentIndex(0);
    QueryUtility::Catalogo::LerTamanhos(modeloTipos);
    ui->comboBox_tamanho_2->addItem(QStringLiteral("Tamanho"), QString());
    for (int r = 0; r < modeloTipos->rowCount(); ++r) {
        const QString tamanho = modeloTipos->index(r, ColunaTamanho::Nome).data().toString();
        ui->comboBox_tamanho_2->addItem(tamanho, tamanho);
    }
    ui->comboBox_tamanho_2->setCurrentIndex(0);
    // In the store type that montarAtendimento gives the catalogue titles and the credit modes,
    // the online-order button and the pickup tick are hidden.
    if (configuracoes().tipoEstabelecimento == 1) {
        ui->pushButton_atendonline->hide();
        ui->checkBox_retirarBalcao->hide();
    }
}

// The modes are appended in a fixed order. A waiter never gets counter or phone. The counter, when
// added, becomes the current item. In store type 0 a waiter with tables configured is sent
// straight into table mode, which opens the table chooser. Store type 1 gets credit, and
// consignment when that is switched on.
void PaginaAtendimento::montarAtendimento()
{
    const bool garcom = ehGarcom();
    if (!garcom) {
        ui->comboBox_atendimento->addItem(QStringLiteral("Balcão"), Atendimento::Balcao);
        ui->comboBox_atendimento->setCurrentIndex(ui->comboBox_atendimento->count() - 1);
    }
    if (configuracoes().tipoEstabelecimento == 0) {
        if (!garcom)
            ui->comboBox_atendimento->addItem(QStringLiteral("Telefone"), Atendimento::Telefone);
        mostrarAtendimentoMesa();
        if (configuracoes().quantidadeMesas != 0 && ehGarcom())
            on_comboBox_atendimento_activated(ui->comboBox_atendimento->findText(QStringLiteral("Mesa")));
        return;
    }
    if (configuracoes().tipoEstabelecimento == 1) {
        ui->groupBox_cardapio->setTitle(QStringLiteral("Catálogo"));
        ui->checkBox_viagem->setEnabled(false);
        ui->checkBox_viagem->hide();
        ui->label_sabores->setText(QStringLiteral("Itens:"));
        for (QWidget *w :
             std::initializer_list<QWidget *>{ui->label_entrega_2, ui->label_valorentrega_2, ui->pushButton_ativar})
            w->hide();
        ui->comboBox_atendimento->addItem(QStringLiteral("Crediário"), Atendimento::Crediario);
        if (configuracoes().consignacaoLigada)
            ui->comboBox_atendimento->addItem(QStringLiteral("Consignação"), Atendimento::Consignacao);
    }
}

// Can be called again at any time. It adds the table item only when it is missing. When the store
// has no tables, it removes the item unless that item is the current one.
void PaginaAtendimento::mostrarAtendimentoMesa()
{
    QComboBox *atendimento = ui->comboBox_atendimento;
    const int mesa = atendimento->findData(Atendimento::Mesa);
    if (configuracoes().quantidadeMesas != 0) {
        if (mesa < 0)
            atendimento->addItem(QStringLiteral("Mesa"), Atendimento::Mesa);
        return;
    }
    // An order being taken for a table keeps its choice until it is done.
    if (mesa >= 0 && atendimento->currentIndex() != mesa)
        atendimento->removeItem(mesa);
}

void PaginaAtendimento::completarLoja()
{
    ui->groupBox_cardapio->setTitle(QStringLiteral("Cardápio"));
    ui->label_sabores->setText(QStringLiteral("Sabores:"));
    // Only the station registered as the platform's active host may pause or resume online items.
    if (Plataforma::cliente().hostAtivo != sessao().estacao)
        ui->pushButton_ativar->setEnabled(false);
    ui->comboBox_tamanho_2->hide();
    // SetarTabDefault ignores its argument and always activates the counter mode.
    SetarTabDefault(1);
    ui->pushButton_vendascliente->hide();
}

void PaginaAtendimento::mostrarAtendimento()
{
    // The mode comes from the current item's data, not its text, so the order of items in the
    // combo does not affect it.
    tipoAtendimento = ui->comboBox_atendimento->currentData().toInt();
    SomaCarrinho();
    AtualizaTotal(tipoAtendimento, ui->label_total_2, ui->label_valorentrega_2, ui->label_valor_2);
    ui->lineEdit_filtrar_2->setFocusPolicy(Qt::StrongFocus);
    ui->lineEdit_filtrar_2->setFocus();
}

void PaginaAtendimento::ligarCashback(bool ligado)
{
    cashbackLigado = ligado;
    if (!cashbackLigado)
        ui->pushButton_cashback->hide();
}

void PaginaAtendimento::mostrarCupom()
{
    // Without a SAT mode the coupon flag is forced off and the tick locked. With a SAT mode the
    // flag follows the store's setting.
    if (sessao().modoSat != 0) {
        impressoras->imprimirCupom = configuracoes().imprimeCupom;
        ui->checkBox_imprimircupom->setChecked(impressoras->imprimirCupom);
    } else {
        impressoras->imprimirCupom = false;
        ui->checkBox_imprimircupom->setChecked(false);
        ui->checkBox_imprimircupom->setEnabled(false);
    }
}

void PaginaAtendimento::colorir()
{
    const auto cor = [](QWidget *w, const char *estilo) { w->setStyleSheet(QString::fromUtf8(estilo)); };
    cor(ui->pushButton_finalizarcompra_2, "QPushButton{ background-color: darkgreen }");
    cor(ui->pushButton_ativar, "QPushButton{ background-color: yellow }");
    cor(ui->comboBox_atendimento, "QComboBox{ background-color: blue }");
    cor(ui->comboBox_menu_2, "QComboBox{ background-color: cyan }");
}

void PaginaAtendimento::habilitarAtivarItens(bool habilitado)
{
    ui->pushButton_ativar->setEnabled(habilitado);
}

void PaginaAtendimento::habilitarPedidoOnline(bool habilitado)
{
    ui->pushButton_atendonline->setEnabled(habilitado);
}

void PaginaAtendimento::sinalizarPedidoOnline(const QString &estilo)
{
    ui->pushButton_atendonline->setStyleSheet(estilo);
}

void PaginaAtendimento::escolherCliente(int idCliente, int idEndereco)
{
    this->idCliente = idCliente;
    this->idEndereco = idEndereco;
}

void PaginaAtendimento::escolherConsignado(int idPedido)
{
    idConsignado = idPedido;
}

void PaginaAtendimento::atenderNoBalcao()
{
    on_comboBox_atendimento_activated(ui->comboBox_atendimento->findText(QStringLiteral("Balcão")));
}

void PaginaAtendimento::on_checkBox_imprimircupom_clicked()
{
    // This flips the flag instead of reading the tick. It stays correct only because every place
    // that sets the tick also sets imprimirCupom to the same value.
    impressoras->imprimirCupom = !impressoras->imprimirCupom;
}

// Called both for user clicks and from code such as voltaBalcao and SetarTabDefault. That is why
// it selects the index itself before reading the mode. Every call drops any consigned order and
// hides the history button.
void PaginaAtendimento::on_comboBox_atendimento_activated(int index)
{
    ServicoAuditoria::registrar(QStringLiteral("comboBox_atendimento:%1").arg(index));
    ui->comboBox_atendimento->setCurrentIndex(index);
    ui->checkBox_viagem->setEnabled(true);
    const int modo = ui->comboBox_atendimento->currentData().toInt();

    idConsignado = 0;
    valorConsignado = Dinheiro();
    ui->pushButton_historico->hide();
    // Only where the shop gives cashback.
    ui->pushButton_cashback->setVisible(modo == Atendimento::Balcao && cashbackLigado);

    if (modo == Atendimento::Balcao) {
        tipoAtendimento = Atendimento::Balcao;
        ui->pushButton_alterarcadastro->setEnabled(false);
        if (sessao().modoSat != 0) {
            impressoras->imprimirCupom = configuracoes().imprimeCupom;
            ui->checkBox_imprimircupom->setEnabled(true);
            ui->checkBox_imprimircupom->setChecked(impressoras->imprimirCupom);
        } else {
            impressoras->imprimirCupom = false;
            ui->checkBox_imprimircupom->setChecked(false);
            ui->checkBox_imprimircupom->setEnabled(false);
        }
        // The counter has no customer, address, table or delivery fee. Clearing them here keeps a
        // previous phone or table order from leaking into the counter sale.
        idCliente = 0;
        idEndereco = 0;
        idMesa = 0;
        numeroMesa = 0;
        taxaEntrega = Dinheiro();
        MostrarCliente(0, modeloCliente);
        MostrarEndereco(0, modeloEndereco, taxaEntrega);
        ui->label_nomecliente_3->setText(QStringLiteral("Balcão"));
        ui->comboBox_atendimento->setCurrentIndex(ui->comboBox_atendimento->findText(QStringLiteral("Balcão")));
        // The take-away tick is reset only when arriving from another mode. Re-selecting the
        // counter keeps the user's choice.
        if (atendimentoAnterior != Atendimento::Balcao)
            ui->checkBox_viagem->setChecked(false);
    } else if (modo == Atendimento::Mesa) {
        tipoAtendimento = Atendimento::Mesa;
        ui->pushButton_alterarcadastro->setEnabled(false);
        ui->checkBox_imprimircupom->setEnabled(false);
        MesaEscolhida mesa;
        // If no table chooser is registered, the default MesaEscolhida is used. The previous
        // number and name are passed so the chooser can start from them.
        if (const auto &escolher = Integracoes::instancia().escolherMesa)
            mesa = escolher(conexao, numeroMesa, nomeMesa);
        idCliente = 0;
        idEndereco = 0;
        taxaEntrega = Dinheiro();
        idMesa = mesa.idMesa;
        numPessoas = mesa.pessoas;
        numeroMesa = mesa.numero;
        nomeMesa = mesa.nome;
        MostrarCliente(0, modeloCliente);
        MostrarEndereco(0, modeloEndereco, taxaEntrega);
        // ehComanda decides the label from the number. For example, a table 12 reads "Mesa 12",
        // while a tab 12 named Ana reads "Comanda 12 (Ana)".
        ui->label_nomecliente_3->setText(!configuracoes().ehComanda(numeroMesa)
                                             ? QStringLiteral("Mesa %1").arg(numeroMesa)
                                             : QStringLiteral("Comanda %1 (%2)").arg(numeroMesa).arg(nomeMesa));
        // A chooser that returns number 0 means no table was taken, so the order falls back to the
        // counter.
        if (numeroMesa == 0)
            voltaBalcao();
    } else {
        tipoAtendimento = modo;
        // LerFichaCliente may itself fall back to the counter through voltaBalcao, which is why
        // idCliente is checked afterwards.
        LerFichaCliente(modo);
        ui->pushButton_historico->show();
        // Closed without a customer: the nested counter mode has taken over, and customer
        // 0 would read every customer's consignments.
        if (idCliente != 0) {
            const Dinheiro abertas = QueryUtility::Parcelas::LerSomaParcelasCliente(idCliente, 0);
            const Dinheiro atrasadas = QueryUtility::Parcelas::LerSomaAtrasoCliente(idCliente);
            // Only consignment and credit look for an open consignment. For example, with R$150
            // consigned, R$300 in open instalments and R$50 overdue, the box lists all three. The
            // overdue line is added only when some instalments are open.
            if (modo == Atendimento::Consignacao || modo == Atendimento::Crediario) {
                const ServicoConsignacao::Consignado aberto = ServicoConsignacao::consignadoAberto(idCliente);
                idConsignado = aberto.idPedido;
                valorConsignado = aberto.valor;
                QString mensagem;
                if (idConsignado != 0) {
                    if (modo == Atendimento::Crediario) {
                        mensagem = QStringLiteral("Esta ficha já possui um consignado aberto no valor de R$%1.\n\n"
                                                  "Não é permitido a abertura de novo crediário")
                                       .arg(valorConsignado.texto());
                        // A credit sale is refused while a consignment is open. The customer is
                        // cleared and SetarTabDefault runs the counter branch re-entrantly before
                        // this call finishes.
                        idConsignado = 0;
                        idCliente = 0;
                        SetarTabDefault();
                    } else {
                        mensagem = QStringLiteral("Esta ficha já possui um consignado aberto no valor de R$%1")
                                       .arg(valorConsignado.texto());
                    }
                    if (abertas > Dinheiro()) {
                        mensagem += QStringLiteral("\n\nEsta ficha possui um total de R$%1 em parcelas abertas.")
                                        .arg(abertas.texto());
                        if (atrasadas > Dinheiro())
                            mensagem += QStringLiteral("\n\nEsta ficha possui um total de R$%1 em parcelas atrasadas.")
                                            .arg(atrasadas.texto());
                    }
                    QMessageBox::critical(this, QStringLiteral("Consignado aberto"), mensagem);
                } else if (abertas > Dinheiro()) {
                    mensagem = QStringLiteral("\n\nEsta ficha já possui um total de R$%1 em parcelas abertas.")
                                   .arg(abertas.texto());
                    if (atrasadas > Dinheiro())
                        mensagem += QStringLiteral("\n\nEsta ficha possui um total de R$%1 em parcelas atrasadas.")
                                        .arg(atrasadas.texto());
                    QMessageBox::critical(this, QStringLiteral("Novo Crediário"), mensagem);
                }
            }
        }
        AtualizaUltimosPedidos(idCliente);
    }

    // Store type 1 never allows take-away, whichever mode was chosen.
    if (configuracoes().tipoEstabelecimento == 1)
        ui->checkBox_viagem->setEnabled(false);
    SomaCarrinho();
    AtualizaTotal(tipoAtendimento, ui->label_total_2, ui->label_valorentrega_2, ui->label_valor_2);
    // The mode is recorded last, so the next call's counter branch compares against the mode that
    // was actually chosen here.
    atendimentoAnterior = modo;
}

void PaginaAtendimento::voltaBalcao()
{
    // The counter item is looked up by its text, "Balcão", as montarAtendimento adds it.
    const int balcao = ui->comboBox_atendimento->findText(QStringLiteral("Balcão"));
    if (balcao >= 0) {
        on_comboBox_atendimento_activated(balcao);
        return;
    }
    // No counter in this list (a waiter's): running the customer mode again would open the
    // customer window over and over; the order is left without customer or table.
    idCliente = 0;
    idEndereco = 0;
    idMesa = 0;
    numeroMesa = 0;
    taxaEntrega = Dinheiro();
    tipoAtendimento = Atendimento::Telefone;
    MostrarCliente(0, modeloCliente);
    MostrarEndereco(0, modeloEndereco, taxaEntrega);
    // Index -1 leaves the combo showing no mode, while tipoAtendimento stays Telefone for the
    // totals.
    ui->comboBox_atendimento->setCurrentIndex(-1);
}

void PaginaAtendimento::LerFichaCliente(int atendimento)
{
    ui->pushButton_alterarcadastro->setEnabled(true);
    // Customer modes always deliver, so take-away is ticked and locked.
    ui->checkBox_viagem->setChecked(true);
    ui->checkBox_viagem->setEnabled(false);

    ClienteEscolhido escolha;
    // The chooser is opened for a fresh pick, with an empty name and ids 0. Without a registered
    // chooser the default ClienteEscolhido is used. A missing delivery fee counts as zero.
    if (const auto &escolher = Integracoes::instancia().escolherCliente)
        escolha = escolher(conexao, QString(), 0, 0);
    idCliente = escolha.idCliente;
    idEndereco = escolha.idEndereco;
    taxaEntrega = escolha.taxaEntrega.value_or(Dinheiro());
    idMesa = 0;
    numeroMesa = 0;

    // Only a customer with an address is taken. Address 0, which also covers a cancelled choice,
    // sends the order back to the counter.
    if (idEndereco != 0) {
        QueryUtility::Clientes::LerClienteById(idCliente, modeloCliente);
        MostrarCliente(idCliente, modeloCliente);
        QueryUtility::Clientes::LerEndereco(idCliente, configuracoes().configLoja & 0x4, modeloEndereco);
        MostrarEndereco(idEndereco, modeloEndereco, taxaEntrega);
        AtualizaUltimosPedidos(idCliente);
    } else {
        voltaBalcao();
    }
    // A credit sale in store type 1 prints no coupon and has no take-away tick at all.
    if (configuracoes().tipoEstabelecimento == 1 && atendimento == Atendimento::Crediario) {
        ui->checkBox_imprimircupom->setEnabled(false);
        ui->checkBox_viagem->setChecked(false);
        ui->checkBox_viagem->setEnabled(false);
        ui->checkBox_viagem->hide();
    }
}

void PaginaAtendimento::SetarTabDefault(int)
{
    on_comboBox_atendimento_activated(ui->comboBox_atendimento->findData(Atendimento::Balcao));
}

// Customer 0 shows the counter's labels. For any other id, the row with that id in the model fills
// the labels. If no row matches, the labels keep what they showed before.
void PaginaAtendimento::MostrarCliente(int idCliente, QSqlQueryModel *modelo)
{
    if (idCliente == 0) {
        ui->label_nomecliente_3->setText(QStringLiteral("Balcão"));
        ui->label_fonecliente_3->clear();
        ui->label_celularcliente_3->clear();
        ui->label_obscliente->clear();
        return;
    }
    for (int r = 0; r < modelo->rowCount(); ++r) {
        using namespace ColunaClienteDetalhe;
        if (modelo->index(r, Id).data().toInt() != idCliente)
            continue;
        ui->label_nomecliente_3->setText(modelo->index(r, Nome).data().toString().toUpper());
        ui->label_fonecliente_3->setText(modelo->index(r, Fone).data().toString());
        ui->label_celularcliente_3->setText(modelo->index(r, Celular).data().toString());
        ui->label_obscliente->setText(modelo->index(r, Obs).data().toString());
        return;
    }
}

void PaginaAtendimento::MostrarEndereco(int idEndereco, QSqlQueryModel *modelo, Dinheiro taxa)
{
    // The address labels are cleared first, so an address that is not found never leaves the
    // previous one on screen. The fee is stored even for address 0.
    ui->label_ruacliente_3->clear();
    ui->label_bairrocliente_3->clear();
    ui->label_condominiocliente->clear();
    taxaEntregaEndereco = taxa;
    if (idEndereco == 0)
        return;
    for (int r = 0; r < modelo->rowCount(); ++r) {
        using namespace ColunaEnderecoEntrega;
        if (modelo->index(r, Id).data().toInt() != idEndereco)
            continue;
        ui->label_ruacliente_3->setText(QStringLiteral("%1, %2").arg(modelo->index(r, Rua).data().toString(),
                                                                     modelo->index(r, Numero).data().toString()));
        ui->label_bairrocliente_3->setText(modelo->index(r, Bairro).data().toString());
        const QString bloco = modelo->index(r, Bloco).data().toString();
        // The block label is set only when the address has one. Otherwise it stays cleared.
        if (!bloco.isEmpty())
            ui->label_condominiocliente->setText(bloco);
        return;
    }
}

// The argument is ignored and the member idCliente is used. Store type 1 shows the open instalment
// balance; other stores show the customer's sales total.
void PaginaAtendimento::AtualizaUltimosPedidos(int)
{
    if (configuracoes().tipoEstabelecimento == 1)
        ui->label_totalpedidos_2->setText(QStringLiteral("Parcelas abertas: R$")
                                          + QueryUtility::Parcelas::LerSaldoDevedor(idCliente).texto());
    else
        ui->label_totalpedidos_2->setText(QStringLiteral("Vendas: R$") + TotalPedidosCliente(idCliente).texto());
}

void PaginaAtendimento::on_pushButton_alterarcadastro_clicked()
{
    ClienteEscolhido escolha;
    if (const auto &escolher = Integracoes::instancia().escolherCliente)
        escolha = escolher(conexao, ui->label_nomecliente_3->text(), idCliente, idEndereco);
    if (escolha.idCliente != 0) {
        idCliente = escolha.idCliente;
        idEndereco = escolha.idEndereco;
        taxaEntrega = escolha.taxaEntrega.value_or(Dinheiro());
    }
    // If the order still has no address after the chooser (for example, a cancelled pick with none
    // before), it goes back to the counter.
    if (idEndereco == 0) {
        voltaBalcao();
        return;
    }
    QueryUtility::Clientes::LerClienteById(idCliente, modeloCliente);
    MostrarCliente(idCliente, modeloCliente);
    QueryUtility::Clientes::LerEndereco(idCliente, configuracoes().configLoja & 0x4, modeloEndereco);
    MostrarEndereco(idEndereco, modeloEndereco, taxaEntrega);
    AtualizaUltimosPedidos(idCliente);
    // The fee may have changed with the address, so the cart and totals are recomputed.
    SomaCarrinho();
    AtualizaTotal(tipoAtendimento, ui->label_total_2, ui->label_valorentrega_2, ui->label_valor_2);
}

void PaginaAtendimento::on_pushButton_vendascliente_clicked()
{
    // The window opens only if autorizaUsuario accepts the user for the listed roles. Otherwise
    // nothing happens.
    if (!autorizaUsuario({1, 2}, conexao))
        return;
    CadastroCliente janela;
    janela.setContexto(conexao);
    janela.setModal(true);
    janela.exec();
}

void PaginaAtendimento::on_pushButton_historico_clicked()
{
    Historico janela;
    // The history is for the current customer. The button is shown only in the customer modes.
    janela.setIdCliente(idCliente);
    janela.setModal(true);
    janela.exec();
}

void PaginaAtendimento::on_pushButton_cashback_clicked()
{
    Cashback janela;
    janela.setModo(conexao, 0, 0);
    janela.setModal(true);
    janela.exec();
}

void PaginaAtendimento::on_pushButton_atendonline_clicked()
{
    ServicoAuditoria::registrar(QStringLiteral("on_pushButton_atendonline_clicked"));
    on_pushButton_ifood_clicked();
}

void PaginaAtendimento::on_pushButton_ifood_clicked()
{
    PedidoOnline janela;
    janela.setOrigem(conexao, 0);
    janela.setModal(true);
    janela.exec();
    // Emitted after the queue window closes, whatever was done there.
    emit pedidosOnlineVistos();
}

void PaginaAtendimento::on_pushButton_ativar_clicked()
{
    // The window lets its order lists go before the online items can change.
    emit listasParaLimpar();
    ServicoAuditoria::registrar(QStringLiteral("on_pushButton_ativar_clicked"));
    // The program-wide store id is used when the window lent its address; otherwise the platform
    // client's own id is used.
    const int loja = lojaOnline ? *lojaOnline : Plataforma::cliente().idLoja;
    // With no store id and the platform API not yet started, linking the menus would have nothing
    // to link to, so the user is asked to wait and nothing opens.
    if (loja == 0 && !Plataforma::cliente().apiIniciada) {
        QMessageBox::critical(this, QStringLiteral("Vorlandestino"),
                              QStringLiteral("Inicializando. Aguarde 1 minuto..."));
        return;
    }
    LigarCardapio janela;
    janela.lerMenus(conexao);
    janela.conectarOnline(loja);
    janela.setModal(true);
    janela.exec();
    // Paused or resumed items leave or join the grid.
    buscaCardapio();
}
