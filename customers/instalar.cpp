#include "customers/instalar.h"

#include "customers/cliente.h"
#include "mainwindow/integracoes.h"

void instalarClientes()
{
    Integracoes::instancia().escolherCliente = [](Login *login, const QString &nome, int idCliente, int idEndereco) {
        Cliente janela(login);
        // Reopened on the customer the opener shows; a new choice starts empty.
        if (idCliente != 0)
            janela.SetValues(nome, idCliente, idEndereco);
        janela.setModal(true);
        janela.exec();
        return ClienteEscolhido{janela.getIdCliente(), janela.getIdEndereco(), janela.getTaxaEntrega()};
    };
}
