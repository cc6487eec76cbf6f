#include "fiscal/janelas/instalar.h"

#include "fiscal/bibliotecasat.h"
#include "fiscal/janelas/bibliotecasatjanela.h"
#include "fiscal/janelas/satconfig.h"
#include "core/integracoes.h"

#include <QApplication>

void instalarFiscal()
{
    Integracoes &api = Integracoes::instancia();
    api.carregarBibliotecaSat = [] { carregarBibliotecaSat(QApplication::activeWindow()); };
    // The job's window is never shown; it only hosts the month's package.
    api.enviarCuponsMes = [](Login *login, const QDateTime &agora) {
        SatConfig janela(login);
        janela.EnviarCuponsMes(agora);
    };
}
