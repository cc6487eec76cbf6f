// Replacing the payments of an order, as the order view and the settlement window do when
// the customer paid otherwise. Runs inside the caller's transaction.
#pragma once

struct PagamentoDividido;

// The order's payment rows become the split's rows. They keep the cashier and the moment
// of the rows they replace, so the takings stay in the shift that took them (the logged-in
// user and now when the order had none). The order's payment code follows the split, and a
// dispatched order gets its riders' change transfers written again for the new rows. False
// at the first failed statement; the caller rolls back.
bool substituiPagamentos(int idPedido, const PagamentoDividido &pagamento);
