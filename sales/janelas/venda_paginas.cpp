// Switching pages, the period of the order list, and the buttons that open the other
// windows of the program.
#include "sales/janelas/venda.h"
#include "core/papel.h"
#include "ui_venda.h"
#include "sales/janelas/paginaabertos.h"
#include "sales/janelas/paginaclientes.h"
#include "sales/janelas/paginaconsignacao.h"
#include "sales/janelas/paginacrediario.h"
#include "sales/janelas/paginadelivery.h"
#include "sales/janelas/paginadiarios.h"
#include "sales/janelas/paginamesas.h"
#include "sales/janelas/paginapagamentos.h"

#include "access/janelas/password.h"
#include "access/janelas/senhausuario.h"
#include "access/janelas/userinfo.h"
#include "cash/janelas/contasapagar.h"
#include "cash/janelas/despesas.h"
#include "catalogue/janelas/cardapio.h"
#include "core/janelas/dialogos.h"
#include "core/janelas/estabelecimento.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "core/relogio.h"
#include "data/qu_auditoria.h"
#include "data/qu_catalogo.h"
#include "data/qu_fiscal.h"
#include "delivery/janelas/entrega.h"
#include "fiscal/janelas/satconfig.h"
#include "loyalty/janelas/cashback.h"
#include "orders/janelas/pedidos.h"
#include "core/integracoes.h"
#include "platform/janelas/ligarcardapio.h"
#include "platform/janelas/pedidoonline.h"
#include "printing/janelas/impressoras.h"
#include "stock/janelas/controlados.h"

#include <QMessageBox>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

// The platform's first minute: the store id is not known yet.
bool plataformaIniciando(QWidget *pai)
{
    if (Plataforma::cliente().idLoja != 0 || Plataforma::cliente().apiIniciada)
        return false;
    QMessageBox::critical(pai, QStringLiteral("Vorlandestino"), QStringLiteral("Inicializando. Aguarde 1 minuto..."));
    return true;
}

} // namespace

void Venda::LimparListasPedidos()
{
    ui->paginaDelivery->limparLista();
    ui->paginaDiarios->limparLista();
    ui->paginaConsignacao->limparLista();
    ui->paginaCrediario->limpar();
}

void Venda::on_tabWidget_2_tabBarClicked(int index)
{
    for (QSqlQueryModel *m : {modeloAuxiliar})
        m->clear();
    ui->paginaDelivery->limpar();
    ui->paginaDiarios->limpar();
    ui->mesas->limpar();
    ui->paginaConsignacao->limpar();
    ui->paginaPagamentos->limpar();
    ui->paginaCrediario->limpar();
    queryAuxiliar->clear();
    ui->paginaAbertos->limpar();
    on_comboBox_atendimento_activated(ui->comboBox_atendimento->findText(QStringLiteral("Balcão")));
    ui->paginaConsignacao->escolher(idCliente, idEndereco, idConsignado);
    QueryUtility::GravarAuditoria(QStringLiteral("on_tabWidget_2_tabBarClicked: %1").arg(index));
    atualizaPagina(index);
}

void Venda::atualizaPagina(int pagina)
{
    switch (pagina) {
    case 0:
        if (ehCaixa())
            SetarTabDefault(-1);
        break;
    case 1:
        ui->paginaDelivery->atualizar();
        break;
    case 2:
        ui->paginaDiarios->atualizar();
        break;
    case 3:
        ui->mesas->atualizar();
        break;
    case 5:
        ui->paginaCrediario->procurar();
        break;
    case 7:
        ui->paginaClientes->atualizar();
        break;
    case 8:
        ui->paginaAbertos->atualizar();
        break;
    default:
        // Consignment, payments and the control panel wait for the user.
        break;
    }
}

void Venda::on_pushButton_usuarios_clicked()
{
    if (!autorizaUsuario({1, 2}, conexao))
        return;
    Userinfo janela;
    janela.init(conexao, bot);
    janela.setModal(true);
    janela.exec();
}

void Venda::on_pushButton_alterarcardapio_clicked()
{
    if (plataformaIniciando(this) || !autorizaUsuario({1}, conexao))
        return;
    Cardapio janela(conexao);
    janela.conectarOnline(Plataforma::cliente().idLoja);
    janela.setModal(true);
    janela.exec();
}

void Venda::on_pushButton_enviocupons_clicked()
{
    if (!QueryUtility::TemSatConfig(hostname)) {
        QMessageBox::information(this, QStringLiteral("SAT"), QStringLiteral("Essa máquina não tem SAT!"));
        return;
    }
    if (!confirma(QStringLiteral("Enviar Cupons Fiscais"),
                  QStringLiteral("Confirma envio de Cupons Fiscais\n(Mês Anterior) para o seu contador?")))
        return;
    if (const auto &enviar = Integracoes::instancia().enviarCuponsMes)
        enviar(conexao, Relogio::agora());
}

void Venda::on_pushButton_sat_clicked()
{
    if (!autorizaUsuario({1, 2}, conexao))
        return;
    {
        SatConfig janela(conexao);
        janela.setBot(bot);
        janela.setModal(true);
        janela.exec();
    }
    // The settings may have classified items or switched the SAT: the panel follows.
    if (g_modoSat != 0)
        alarmeItensSemSat(QStringLiteral("S@t: OK!"));
}

void Venda::on_pushButton_impressoras_clicked()
{
    if (!autorizaUsuario({1, 2}, conexao))
        return;
    Impressoras janela;
    janela.lerImpressoras(conexao);
    janela.setModal(true);
    janela.exec();
}

void Venda::on_pushButton_areaentrega_clicked()
{
    if (!autorizaUsuario({1, 2}, conexao))
        return;
    Entrega janela;
    janela.iniciar(conexao);
    janela.setModal(true);
    janela.exec();
}

void Venda::on_pushButton_trocarusuario_clicked()
{
    SenhaUsuario janela;
    janela.setModal(true);
    janela.exec();
    habilitaImpressoras();
    ShowUser(ui->label_userid, ui->label_funcao);
}

void Venda::on_pushButton_config_clicked()
{
    if (!autorizaUsuario({1, 2}, conexao))
        return;
    Estabelecimento janela(conexao);
    janela.setModal(true);
    janela.exec();
    if (configuracoes().tipoEstabelecimento == 0)
        mostraAtendimentoMesa();
}

void Venda::on_pushButton_atendonline_clicked()
{
    QueryUtility::GravarAuditoria(QStringLiteral("on_pushButton_atendonline_clicked"));
    on_pushButton_ifood_clicked();
}

void Venda::on_pushButton_ifood_clicked()
{
    PedidoOnline janela;
    janela.setOrigem(conexao, 0);
    janela.setModal(true);
    janela.exec();
    // Confirmed orders belong to today's list.
    ui->paginaDiarios->definirDia(Relogio::agora().date());
}

void Venda::on_pushButton_ativar_clicked()
{
    LimparListasPedidos();
    QueryUtility::GravarAuditoria(QStringLiteral("on_pushButton_ativar_clicked"));
    const int loja = lojaOnline ? *lojaOnline : Plataforma::cliente().idLoja;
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
    QueryUtility::LeCardapio(ui->comboBox_menu_2->currentData().toInt(), ui->lineEdit_filtrar_2->text(),
                             ui->comboBox_tamanho_2->currentData().toString(),
                             ui->comboBox_tipo_2->currentData().toString(), modeloCardapio, 1, 50);
    AtualizaCardapio(modeloCardapio, ui->tableView_cardapio_2);
}

void Venda::on_pushButton_cashback_clicked()
{
    Cashback janela;
    janela.setModo(conexao, 0, 0);
    janela.setModal(true);
    janela.exec();
}

void Venda::on_pushButton_despesas_clicked()
{
    Despesas janela;
    janela.setModal(true);
    janela.exec();
}

void Venda::on_pushButton_contasapagar_clicked()
{
    if (!autorizaUsuario({1}, conexao))
        return;
    ContasaPagar janela;
    janela.setContexto(conexao);
    janela.setModal(true);
    janela.exec();
}

void Venda::on_pushButton_controlados_clicked()
{
    Controlados janela;
    janela.setModal(true);
    janela.exec();
}

void Venda::on_pushButton_aprovaCaixa_clicked()
{
    // A manager approves: the one logged in, or one who types the password here.
    int idAprovador = 0;
    QString nome;
    QString email;
    if (!ehGerencia()) {
        PassWord senha(conexao, 3);
        senha.setModal(true);
        senha.exec();
        if (!senha.isOk()) {
            QMessageBox::critical(this, QStringLiteral("Admin"), QStringLiteral("Senha Incorreta"));
            return;
        }
        idAprovador = senha.getIdUsuario();
        nome = senha.getNome();
        email = senha.getEmail();
    }
    Pedidos janela(conexao);
    janela.setDados(bot, idAprovador, nome, email);
    janela.setModal(true);
    janela.exec();
    restauraUsuario();
}
