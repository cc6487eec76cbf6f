/*
 * Keeps the program's single Cliente in a function-local static created on first use, plus helpers
 * that read it. enfileirarTextoOnline keeps listaPedidos within LIMITE_TRANSMISSAO.
 */
#include "platform/cliente.h"

#include "core/registro.h"
#include "data/qu_online.h"

namespace Plataforma {

Cliente &cliente()
{
    static Cliente c;
    return c;
}

QString site()
{
    return cliente().host.isEmpty() ? QStringLiteral("Vorlandestino") : cliente().host;
}

bool desligada()
{
    return cliente().idLoja == 0 && QueryUtility::Online::VorlandestinoLigado() == 0;
}

void ConectarBancoOnline(const QString &, const QString &, const QString &, const QString &, const QString &,
                         QSqlDatabase &)
{
    cliente().erroBase = 0;
}

bool enfileirarTextoOnline(const QString &texto)
{
    if (texto.startsWith(QLatin1String("ping:")) && cliente().idLoja == 0)
        return false;
    // On a full list, the first ping after index 0 is dropped, or else index 1; index 0 is never
    // removed. For example, 200 texts with pings at 4 and 9 lose the one at 4.
    if (cliente().listaPedidos.size() >= LIMITE_TRANSMISSAO) {
        int descartar = 1;
        for (int i = 1; i < cliente().listaPedidos.size(); ++i) {
            if (cliente().listaPedidos.at(i).startsWith(QLatin1String("ping:"))) {
                descartar = i;
                break;
            }
        }
        qCWarning(lcPlatform) << "enfileirarTextoOnline: lista cheia, descartado"
                              << cliente().listaPedidos.at(descartar).section(QLatin1Char(':'), 0, 0);
        cliente().listaPedidos.removeAt(descartar);
    }
    cliente().listaPedidos.append(texto);
    return true;
}

} // namespace Plataforma
