// Switching pages, and the buttons of the order page that open other windows (the online
// queue, the platform's items, cashback).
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

#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "core/relogio.h"
#include "data/qu_auditoria.h"
#include "data/qu_catalogo.h"
#include "loyalty/janelas/cashback.h"
#include "core/integracoes.h"
#include "platform/janelas/ligarcardapio.h"
#include "platform/janelas/pedidoonline.h"

#include <QMessageBox>
#include <QSqlQuery>
#include <QSqlQueryModel>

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
