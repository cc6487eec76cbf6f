#include "ifood/cliente.h"

namespace Ifood {

Cliente &cliente()
{
    static Cliente c;
    return c;
}

} // namespace Ifood
