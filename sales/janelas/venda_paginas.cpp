// Switching pages: the page shown reads its list, the others let theirs go.
#include "sales/janelas/venda.h"
#include "core/papel.h"
#include "ui_venda.h"

#include "access/servicoauditoria.h"
#include "sales/janelas/paginaabertos.h"
#include "sales/janelas/paginaatendimento.h"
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
#include "data/qu_catalogo.h"
#include "core/integracoes.h"

#include <QMessageBox>
#include <QSqlQuery>
#include <QSqlQueryModel>

// Empties the lists of the delivery, daily and consignment pages and clears the credit page
// completely.
void Venda::LimparListasPedidos()
{
    ui->paginaDelivery->limparLista();
    ui->paginaDiarios->limparLista();
    ui->paginaConsignacao->limparLista();
    ui->paginaCrediario->limpar();
}

// Before a new tab loads, every page drops its data and the attendance page goes back to counter
// service. The consignment page receives the attendance page's customer, address and consigned
// flag, so a customer chosen there carries over. Then the click is audited and the new page loads.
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
    ui->atendimento->atenderNoBalcao();
    ui->paginaConsignacao->escolher(ui->atendimento->cliente(), ui->atendimento->endereco(),
                                    ui->atendimento->consignado());
    ServicoAuditoria::registrar(QStringLiteral("on_tabWidget_2_tabBarClicked: %1").arg(index));
    atualizaPagina(index);
}

// Loads the list of the tab at index pagina. The case numbers must follow the tab order in the
// form.
void Venda::atualizaPagina(int pagina)
{
    switch (pagina) {
    case 0:
        // Only a cashier has the attendance page reset to its default tab, with -1 passed as it
        // stands.
        if (ehCaixa())
            ui->atendimento->SetarTabDefault(-1);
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
