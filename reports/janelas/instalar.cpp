/*
 * Sets the cash window's sales-by-category hook to open a modal VendasCategoria window with the
 * given login and printer, and to wait until it closes.
 */
#include "reports/janelas/instalar.h"

#include "core/integracoes.h"
#include "reports/janelas/vendascategoria.h"

void instalarRelatorios()
{
    Integracoes::instancia().abrirVendasCategoria = [](Login *login, const QString &impressora) {
        VendasCategoria janela;
        janela.setupData(login, impressora);
        janela.setModal(true);
        janela.exec();
    };
}
