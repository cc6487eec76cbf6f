// What producers, builders and the print run share about a print job: its kind, the
// routing bits of printers and items, the printer types and the footer every printed
// form ends with.
#pragma once

#include <QStringList>

// The kind of a queued job (fila_impressao.tipo without FlagPreparo). The run builds 5,
// 7, 11 and kinds above 12 itself; the others go to the builder registered for the kind
// (printing/construtores.h).
enum TipoImpressao : int {
    TipoPedido = 0,              // order ticket; `pedido` = order id
    TipoCupomFiscal = 1,         // CF-e extract of a sale; `arquivo` = the CF-e XML
    TipoCupomCancelado = 2,      // CF-e extract of a cancelled coupon
    TipoFechamentoConta = 3,     // table bill; `nummesa` = table number
    TipoPedidoMesa = 4,          // one batch of a table or comanda; `comanda` = batch time
    TipoNada = 5,                // prints nothing
    TipoPagamento = 6,           // waiter's or rider's payment; `pedido` = pagtoentregador id
    TipoGaveta = 7,              // cash-drawer pulse
    TipoParcela = 8,             // instalment receipt; `nummesa` = instalment id
    TipoVale = 9,                // staff advance; `pedido` = vale id
    TipoFechamentoCaixa = 10,    // cash-closing report; `pedido` = fechamentocaixa id
    TipoTextoLivre = 11,         // `texto` printed as it is
    TipoRelatorioCategoria = 12, // sales by category of a cash closing
};

// Added to kinds 0 and 4: preparation tickets (one per routing bit 2, 4, 8 ... of the
// printer) instead of the customer's copy.
constexpr int FlagPreparo = 0x8000;

// Routing bits of a printer (after the ":" of its path) and of an item (item.cean).
enum DestinoImpressao : int {
    DestinoCupom = 1,
    DestinoChapa = 2,
    DestinoCozinha = 4,
    DestinoBebidas = 8,
};

// The maker's web address, the last line of free-text jobs, receipts, tickets and reports.
constexpr char RODAPE_IMPRESSAO[] = "www.zelquor.com.br";

// Printer types (impressoras.fabricante), index = value.
inline QStringList modelosImpressora()
{
    return {QStringLiteral("Sistema"),     QStringLiteral("Daruma DR800"), QStringLiteral("DieBold IM453HU"),
            QStringLiteral("Bematech"),    QStringLiteral("Tanca TP-650"), QStringLiteral("Epson Gen. 58mm"),
            QStringLiteral("Epson TM-T20")};
}
