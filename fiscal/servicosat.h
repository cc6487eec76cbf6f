// The station's fiscal set-up saved without a window: its SAT device row, the switch, and
// the settings the fiscal windows keep as config tags (the coupon folders, the accountant's
// address, the account that mails the coupons). Who may: Acao::ConfigurarFiscal
// (core/permissoes.h); a refusal writes nothing and says why in *erro.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

struct DispositivoSat
{
    int idSatConfig = 0; // 0: the station's first row
    int regTribIssqn = 0;
    QString indRatIssqn, cnpjSh, signAc, codAtivacao;
    QString host;
};

namespace ServicoSat {

bool gravarDispositivo(const DispositivoSat &d, QString *erro);
bool ligar(int idSatConfig, bool ativo, QString *erro);
// The tags given (tag, value): all of them or none.
bool gravarConfiguracoes(const QList<QPair<int, QString>> &valores, QString *erro);

} // namespace ServicoSat
