/*
 * Supplies the current time, or a moment pinned by fixar that stays until liberar. An invalid fixo
 * means nothing is pinned.
 */
#include "core/relogio.h"

namespace {
QDateTime fixo;
}

QDateTime Relogio::agora()
{
    return fixo.isValid() ? fixo : QDateTime::currentDateTime();
}
qint64 Relogio::agoraSegundos()
{
    return agora().toSecsSinceEpoch();
}
void Relogio::fixar(const QDateTime &momento)
{
    fixo = momento;
}
void Relogio::avancar(qint64 segundos)
{
    if (fixo.isValid())
        fixo = fixo.addSecs(segundos);
}
void Relogio::liberar()
{
    fixo = QDateTime();
}
