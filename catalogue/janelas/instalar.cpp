/*
 * Sets the program's code-part picker hook to open a modal retirartamref dialog on the given code
 * and return the dialog's value.
 */
#include "catalogue/janelas/instalar.h"

#include "catalogue/janelas/retirartamref.h"
#include "core/integracoes.h"

void instalarCatalogo()
{
    Integracoes &api = Integracoes::instancia();
    api.escolherParteCodigo = [](const QString &codigo) {
        retirartamref dialogo;
        dialogo.setCodigo(codigo);
        dialogo.setModal(true);
        dialogo.exec();
        return dialogo.getValor();
    };
}
