#include "fiscal/servicoibpt.h"

#include "core/registro.h"
#include "core/transacao.h"
#include "data/qu_ibpt.h"

#include <QDebug>
#include <QSqlError>

StatusIbpt ServicoIbpt::importar(const QList<QStringList> &registros, const std::function<void(int)> &progresso,
                                 QString *erro, const QSqlDatabase &db)
{
    Transacao transacao(db);
    if (!transacao) {
        *erro = db.lastError().text();
        return StatusIbpt::NaoIniciou;
    }
    if (!QueryUtility::ApagarTabelaIbpt(db)) {
        *erro = db.lastError().text();
        return StatusIbpt::Falhou;
    }
    for (int d = 0; d < registros.size(); d += Bloco) {
        if (progresso)
            progresso(d);
        qCDebug(lcFiscal) << "GravaIBPT fora" << d;
        if (!QueryUtility::GravarBlocoIbpt(registros.mid(d, Bloco), erro))
            return StatusIbpt::Falhou;
    }
    if (!transacao.commit()) {
        *erro = db.lastError().text();
        return StatusIbpt::Falhou;
    }
    return StatusIbpt::Gravado;
}
