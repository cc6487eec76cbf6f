#include "cash/servicobandeiras.h"

#include "core/repeticao.h"
#include "core/transacao.h"
#include "data/qu_chaves.h"
#include "data/qu_modopag.h"

bool ServicoBandeiras::importar(const QSqlDatabase &db, int posicao, const QList<BandeiraImportada> &bandeiras,
                                const QString &chave)
{
    using Status = QueryUtility::GravacaoComChave::Status;
    const QueryUtility::GravacaoComChave g = QueryUtility::gravarComChave(
        db, chave, QStringLiteral("bandeiras"), [&](QString *) {
            for (int i = 0; i < bandeiras.size(); ++i)
                if (!QueryUtility::InserirBandeiraImportada(bandeiras.at(i).nome, posicao + i + 1,
                                                            bandeiras.at(i).codigo))
                    return 0;
            return qMax(1, bandeiras.size());
        });
    return g.status == Status::Gravado || g.status == Status::JaGravado;
}
