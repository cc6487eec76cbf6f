#include "printing/instalar.h"

#include "mainwindow/integracoes.h"
#include "printing/gerenciadorimpressao.h"

#include <QCoreApplication>
#include <QPointer>

void instalarImpressao()
{
    // One run object for the program: it keeps the back-off state between runs.
    static QPointer<GerenciadorImpressao> gerenciador;
    if (!gerenciador)
        gerenciador = new GerenciadorImpressao(QCoreApplication::instance());
    Integracoes::instancia().mgrPrinters = [] {
        if (gerenciador)
            gerenciador->mgrPrinters();
    };
}
