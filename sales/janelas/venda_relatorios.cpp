// The report windows the sales window opens: the sales analysis (administrators only) and
// the chosen customer's order history.
#include "sales/janelas/venda.h"

#include "access/janelas/password.h"
#include "core/janelas/dialogos.h"
#include "reports/janelas/analisevendas.h"
#include "reports/janelas/historico.h"

void Venda::on_pushButton_analisevendas_clicked()
{
    if (!autorizaUsuario({1}, conexao, this))
        return;
    AnaliseVendas janela(conexao);
    janela.setBot(bot);
    janela.setModal(true);
    janela.exec();
}

void Venda::on_pushButton_historico_clicked()
{
    Historico janela;
    janela.setIdCliente(idCliente);
    janela.setModal(true);
    janela.exec();
}
