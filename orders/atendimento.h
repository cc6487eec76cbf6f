// How an order is taken: the data of the entries of the sales window's attendance combo,
// which the production entry screen also offers.
#pragma once

namespace Atendimento {
enum : int { Telefone = 0, Balcao = 1, Mesa = 2, Consignacao = 3, Crediario = 4 };
}
