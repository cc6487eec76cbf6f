// The station's fiscal set-up saved without a window: its SAT device row, the switch, and
// the settings the fiscal windows keep as config tags (the coupon folders, the accountant's
// address, the account that mails the coupons). Who may: Acao::ConfigurarFiscal
// (core/permissoes.h); a refusal writes nothing and says why in *erro.
#pragma once

#include "data/qu_fiscal.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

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
// The same switch on the sales panel: every role's, as the counter turns a failing device
// off (and on again) itself, under the store's own responsibility.
bool ligarNoPainel(int idSatConfig, bool ativo, QString *erro);
// The tags given (tag, value): all of them or none.
bool gravarConfiguracoes(const QList<QPair<int, QString>> &valores, QString *erro);

// The tax classes and SAT codes of the SAT window, each write its own unit, tried again when
// it meets another station's; still meeting it, *erro is textoConflito().
bool classificar(const ClasseFiscal &c, QString *erro);
// The model's classification given to each of the prices (all or none); its idSatItem and
// idPreco are not used.
bool copiarClassificacao(const ClasseFiscal &modelo, const QList<int> &idPrecos, QString *erro);
bool apagarClassificacoes(const QVariantList &idSatItens, QString *erro);
// The SAT code of a payment mode, and the card company linked to one (idLink 0: a new link).
bool ligarCodigoPagamento(int idModoPag, int idSatAtual, int idSatNovo, QString *erro);
bool ligarCredenciadora(int idModoPag, int idLink, int idCred, QString *erro);

} // namespace ServicoSat
