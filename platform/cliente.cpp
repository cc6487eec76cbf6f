#include "platform/cliente.h"

namespace Plataforma {

Cliente &cliente()
{
    static Cliente c;
    return c;
}

} // namespace Plataforma
