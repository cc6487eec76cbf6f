/*
 * Registers the handler that runs a modal sales window with the given login, bot and shop id.
 */
#include "sales/janelas/instalar.h"

#include "core/integracoes.h"
#include "sales/janelas/venda.h"

void instalarVendas()
{
    Integracoes::instancia().abrirVenda = [](Login *login, Telegram::Bot *bot, int *idLoja) {
        Venda janela(login);
        janela.setBot(bot);
        janela.setConexao(idLoja);
        janela.exec();
    };
}
