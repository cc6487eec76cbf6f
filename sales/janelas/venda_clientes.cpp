// The sales window's buttons that open the customer credit windows.
#include "sales/janelas/venda.h"

#include "access/janelas/password.h"
#include "core/janelas/dialogos.h"
#include "customers/janelas/analisecredito.h"
#include "customers/janelas/cadastrocliente.h"

void Venda::on_pushButton_vendascliente_clicked()
{
    if (!autorizaUsuario({1, 2}, conexao))
        return;
    CadastroCliente janela;
    janela.setContexto(conexao);
    janela.setModal(true);
    janela.exec();
}

void Venda::on_pushButton_analisecrediario_clicked()
{
    AnaliseCredito janela;
    janela.setModal(true);
    janela.exec();
    mostraParcelas();
}
