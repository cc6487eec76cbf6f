/*
 * Fills the program-wide customer-choice hook with a function that opens the customer window
 * modally, preloaded when given a customer, and returns the pick: the customer and address ids and
 * delivery fee always, the name, phones and address only when the window ends with a customer
 * chosen (idCliente not zero).
 */
#include "customers/janelas/instalar.h"

#include "customers/janelas/cliente.h"
#include "core/integracoes.h"

void instalarClientes()
{
    Integracoes::instancia().escolherCliente = [](Login *login, const QString &nome, int idCliente, int idEndereco) {
        Cliente janela(login);
        // Reopened on the customer the opener shows; a new choice starts empty.
        if (idCliente != 0)
            janela.SetValues(nome, idCliente, idEndereco);
        janela.setModal(true);
        janela.exec();
        ClienteEscolhido escolha;
        escolha.idCliente = janela.getIdCliente();
        escolha.idEndereco = janela.getIdEndereco();
        escolha.taxaEntrega = janela.getTaxaEntrega();
        if (escolha.idCliente != 0) {
            escolha.nome = janela.getNome();
            escolha.celular = janela.getCelular();
            escolha.fone = janela.getFone();
            escolha.rua = janela.getRua();
            escolha.numero = janela.getNumero();
            escolha.bairro = janela.getBairro();
        }
        return escolha;
    };
}
