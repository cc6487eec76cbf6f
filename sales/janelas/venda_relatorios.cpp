// The report window the sales window opens for the chosen customer: their order history.
#include "sales/janelas/venda.h"

#include "reports/janelas/historico.h"

void Venda::on_pushButton_historico_clicked()
{
    Historico janela;
    janela.setIdCliente(idCliente);
    janela.setModal(true);
    janela.exec();
}
