/*
 * Fills three hooks of Integracoes with functions that each build the matching stock window on the
 * stack, hand it the login where it takes one, and run it modally until it is closed.
 */
#include "stock/janelas/instalar.h"

#include "core/integracoes.h"
#include "stock/janelas/consumivel.h"
#include "stock/janelas/controlados.h"
#include "stock/janelas/relacionaritensconsumo.h"

void instalarEstoque()
{
    Integracoes &api = Integracoes::instancia();
    api.abrirConsumiveis = [](Login *login) {
        Consumivel janela;
        janela.setContexto(login);
        janela.setModal(true);
        janela.exec();
    };
    api.abrirRelacaoConsumo = [](Login *login) {
        RelacionarItensConsumo janela;
        janela.AtualizarProdutos(login);
        janela.setModal(true);
        janela.exec();
    };
    api.abrirControlados = [] {
        Controlados janela;
        janela.setModal(true);
        janela.exec();
    };
}
