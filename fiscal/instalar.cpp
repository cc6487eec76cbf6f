/*
 * Sets the integration hook that loads the SAT library, with its notices parented to whichever
 * window is active when the hook runs.
 */
#include "fiscal/instalar.h"

#include "fiscal/bibliotecasat.h"
#include "mainwindow/integracoes.h"

#include <QApplication>

void instalarFiscal()
{
    Integracoes::instancia().carregarBibliotecaSat = [] { carregarBibliotecaSat(QApplication::activeWindow()); };
}
