/*
 * Installs the abrirPromocoes hook, which opens a modal Promocao set up with the login passed.
 */
#include "loyalty/janelas/instalar.h"

#include "core/integracoes.h"
#include "loyalty/janelas/promocao.h"

void instalarFidelidade()
{
    Integracoes::instancia().abrirPromocoes = [](Login *login) {
        Promocao janela;
        janela.init(login);
        janela.setModal(true);
        janela.exec();
    };
}
