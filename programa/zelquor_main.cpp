#include "programa/instalacao.h"
#include "access/janelas/login.h"
#include "mainwindow/myserver.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    instalarPrograma(&app);
    // The login window works out the command server's port, so it comes first.
    Login login;
    login.show();
    MyServer servidor;
    servidor.startServer();
    return app.exec();
}
