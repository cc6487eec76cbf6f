#include "cash/servicobandeiras.h"

#include "core/repeticao.h"
#include "core/transacao.h"
#include "data/qu_modopag.h"

bool ServicoBandeiras::importar(const QSqlDatabase &db, int posicao, const QList<BandeiraImportada> &bandeiras)
{
    return repetirEmConflito(db, [&] {
        Transacao transacao(db);
        if (!transacao)
            return false;
        for (int i = 0; i < bandeiras.size(); ++i)
            if (!QueryUtility::InserirBandeiraImportada(bandeiras.at(i).nome, posicao + i + 1, bandeiras.at(i).codigo))
                return false;
        return transacao.commit();
    });
}
