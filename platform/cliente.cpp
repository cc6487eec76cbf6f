#include "platform/cliente.h"

#include "data/qu_online.h"

namespace Plataforma {

Cliente &cliente()
{
    static Cliente c;
    return c;
}

bool desligada()
{
    return cliente().idLoja == 0 && QueryUtility::VorlandestinoLigado() == 0;
}

void ConectarBancoOnline(const QString &, const QString &, const QString &, const QString &, const QString &,
                         QSqlDatabase &)
{
    cliente().erroBase = 0;
}

} // namespace Plataforma
