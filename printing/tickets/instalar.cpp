/*
 * Creates the single print-run object on the first call, registers each ticket kind's builder, and
 * points the integrations' printer hook at that object. Calling it again registers the builders
 * again but keeps the existing object.
 */
#include "printing/tickets/instalar.h"

#include "core/integracoes.h"
#include "printing/construtores.h"
#include "printing/tickets/extratocfe.h"
#include "printing/gerenciadorimpressao.h"
#include "printing/impressao.h"
#include "printing/tickets/pedidoimpresso.h"
#include "printing/tickets/recibos.h"
#include "printing/tickets/relatoriosimpressos.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
// A guarded pointer: it turns null once the object is deleted, so the accessor and the hook then
// see null.
QPointer<GerenciadorImpressao> gerenciador;
}

GerenciadorImpressao *gerenciadorImpressao()
{
    return gerenciador.data();
}

void instalarImpressao()
{
    // One run object for the program: it keeps the back-off state between runs. It goes
    // while the application still has its database drivers.
    if (!gerenciador) {
        gerenciador = new GerenciadorImpressao();
        // Deleted by a Qt post routine, which runs when the core application object is destroyed.
        qAddPostRoutine([] { delete gerenciador.data(); });
    }
    // Several kinds share one builder, which tells the forms apart by the job's kind.
    registrarConstrutor(TipoPedido, imprimePedido);
    registrarConstrutor(TipoFechamentoConta, imprimePedido);
    registrarConstrutor(TipoPedidoMesa, imprimePedido);
    registrarConstrutor(TipoCupomFiscal, imprimeExtratoCfe);
    registrarConstrutor(TipoCupomCancelado, imprimeExtratoCfe);
    registrarConstrutor(TipoPagamento, imprimePagamento);
    registrarConstrutor(TipoParcela, imprimeParcela);
    registrarConstrutor(TipoVale, imprimeVale);
    registrarConstrutor(TipoFechamentoCaixa, imprimeFechamentoCaixa);
    registrarConstrutor(TipoRelatorioCategoria, imprimeRelatorioCategoria);
    // The hook does nothing while no run object exists.
    Integracoes::instancia().mgrPrinters = [] {
        if (gerenciador)
            gerenciador->mgrPrinters();
    };
}
