// What the program sets up before its first window: the language, the text limits, the
// screen placement, the connection notice and each subsystem's windows and hooks. The
// program's main and the manual's walk both start from here, so the walk runs the program
// the shop runs.
#pragma once

#include "access/janelas/limitestexto.h"
#include "catalogue/janelas/instalar.h"
#include "core/globais.h"
#include "core/idioma.h"
#include "core/janelas/avisoconexao.h"
#include "core/janelas/utilitariosjanela.h"
#include "customers/janelas/instalar.h"
#include "fiscal/janelas/instalar.h"
#include "ifood/pedidos/instalar.h"
#include "loyalty/janelas/instalar.h"
#include "mainwindow/janelas/instalar.h"
#include "platform/online/instalar.h"
#include "printing/janelas/impressorasistema.h"
#include "printing/tickets/instalar.h"
#include "reports/janelas/instalar.h"
#include "sales/janelas/instalar.h"
#include "stock/janelas/instalar.h"
#include "tables/janelas/instalar.h"

#include <QApplication>
#include <QDateTime>

inline void instalarPrograma(QApplication *app)
{
    instalarIdioma(app);
    LimitesTexto::instalar(app);
    instalarJanelasNaTela(app);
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
    instalarRelatorios();
    instalarCatalogo();
    instalarFidelidade();
    instalarEstoque();
    instalarPrincipal();
}
