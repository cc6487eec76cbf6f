// The payment modes and card brands, written without a window, each write in a unit of its
// own run again when it met another station's. The result says what happened; the window
// tells it.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// One row of a brand file as the window lists it.
struct BandeiraImportada
{
    QString codigo;
    QString nome;
};

namespace ServicoBandeiras {

// The brands, active and with no fee, placed after `posicao` in file order: all or none.
// A unit met by another station's runs again. Under `chave` (made at the first press, kept
// until the import is known stored) a press after a lost answer finds it stored: true, and
// nothing written twice.
bool importar(const QSqlDatabase &db, int posicao, const QList<BandeiraImportada> &bandeiras,
              const QString &chave = QString());

// A brand (id 0: a new one, active) with its card fee, a percentage from 0 to 100 (any
// other is refused); no code is stored as "".
bool gravar(int idBandeira, const QString &nome, int posicao, const QString &codigo, double taxa);
bool ativar(int idBandeira, bool ativa);
// Deleted unless a payment records it (then nothing changes).
bool apagarSemUso(int idBandeira);
} // namespace ServicoBandeiras

namespace ServicoModosPagamento {
// A mode (id 0: a new one, active) with its caption, place and payment code.
bool gravar(int idModo, const QString &descricao, int posicao, int mascara);
// The modes listed on or off, together; nothing listed is a success.
bool ativar(const QVariantList &idsModo, bool ativos);
bool apagar(int idModo);
} // namespace ServicoModosPagamento
