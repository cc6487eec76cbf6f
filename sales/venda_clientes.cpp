// The sales window's buttons that open the customer credit windows.
#include "sales/venda.h"

#include "core/dialogos.h"
#include "customers/analisecredito.h"
#include "customers/cadastrocliente.h"

// Opens the customer register only for users that autorizaUsuario accepts for roles 1 and 2 on
// this connection; anyone else gets nothing.
void Venda::on_pushButton_vendascliente_clicked()
{
    if (!autorizaUsuario({1, 2}, conexao))
        return;
    // The register runs modally on the stack and is destroyed when exec returns.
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
    // The instalment display is redrawn once the credit analysis window closes.
    mostraParcelas();
}
