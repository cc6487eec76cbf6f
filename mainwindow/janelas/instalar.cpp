#include "mainwindow/janelas/instalar.h"

#include "access/janelas/login.h"
#include "mainwindow/janelas/principal.h"

#include <QCoreApplication>

void instalarPrincipal()
{
    Login::setPrincipalPadrao([] {
        Principal principal;
        principal.startReceiver();
        principal.setModal(true);
        principal.executar();
        // The login window stays hidden: with the main window gone the station has nothing left.
        QCoreApplication::quit();
    });
}
