#include "loyalty/servicopromocao.h"

#include "core/transacao.h"
#include "data/qu_promocao.h"

bool trocarHappyHours(const QList<int> &precos, bool colar, qint64 inicio, qint64 fim, int dias)
{
    Transacao transacao;
    return transacao && QueryUtility::ApagarHappyHours(precos)
        && (!colar || QueryUtility::InserirHappyHours(precos, inicio, fim, dias)) && transacao.commit();
}
