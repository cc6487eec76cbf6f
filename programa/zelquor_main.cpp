#include "access/janelas/limitestexto.h"
#include "core/janelas/avisoconexao.h"
#include "catalogue/janelas/instalar.h"
#include "core/globais.h"
#include "core/idioma.h"
#include "core/janelas/login.h"
#include "core/janelas/utilitariosjanela.h"
#include "customers/janelas/instalar.h"
#include "fiscal/janelas/instalar.h"
#include "ifood/instalar.h"
#include "mainwindow/janelas/instalar.h"
#include "mainwindow/myserver.h"
#include "platform/online/instalar.h"
#include "printing/janelas/impressorasistema.h"
#include "printing/tickets/instalar.h"
#include "sales/janelas/instalar.h"
#include "tables/janelas/instalar.h"

#include <QApplication>
#include <QDateTime>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    instalarIdioma(&app);
    LimitesTexto::instalar(&app);
    instalarJanelasNaTela(&app);
    inicioPrograma = QDateTime::currentDateTime();
    AvisoConexao::instalar();
    instalarFiscal();
    instalarIfood();
    instalarImpressao();
    instalarImpressorasSistema();
    instalarPlataforma();
    instalarVendas();
    instalarClientes();
    instalarMesas();
    instalarCatalogo();
    instalarPrincipal();
    // The login window works out the command server's port, so it comes first.
    Login login;
    login.show();
    MyServer servidor;
    servidor.startServer();
    return app.exec();
}
