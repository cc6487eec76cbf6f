// The sales window's button that opens the customer window.
#include "sales/janelas/venda.h"

#include "access/janelas/password.h"
#include "core/janelas/dialogos.h"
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
