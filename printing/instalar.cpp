#include "printing/instalar.h"

#include "mainwindow/integracoes.h"
#include "printing/gerenciadorimpressao.h"

#include <QCoreApplication>
#include <QPointer>

void instalarImpressao()
{
    // One run object for the program: it keeps the back-off state between runs. It goes
    // while the application still has its database drivers.
    static QPointer<GerenciadorImpressao> gerenciador;
    if (!gerenciador) {
        gerenciador = new GerenciadorImpressao();
        qAddPostRoutine([] { delete gerenciador.data(); });
    }
    Integracoes::instancia().mgrPrinters = [] {
        if (gerenciador)
            gerenciador->mgrPrinters();
    };
}
