// The customers who share an order's cashback, named at this station (0: the sale being
// entered): each change a unit of its own, tried again when it meets another station's.
#pragma once

namespace ServicoCashback {

// A customer joins the list once; a second time changes nothing and succeeds.
bool incluirCliente(int idCliente, int idPedido);
bool tirarCliente(int idClienteCash);

} // namespace ServicoCashback
