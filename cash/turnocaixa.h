// The cash shift's money as a service: opening (or resuming) the shift, reading what came
// in and went out since it began, saving the counted amounts, signing, the detail of a
// shift's payments and a signed shift's figures on the approval board with its approval.
// Each call works on the connection it is given, writes in a unit of its own and shows
// nothing: the windows gather the input, call and show the result.
#pragma once

#include "cash/totaiscaixa.h"
#include "core/dinheiro.h"
#include "data/qu_caixa.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace TurnoCaixa {

// --- Opening ------------------------------------------------------------------------

struct EntradaAbertura
{
    int idUsuario = 0;
    bool caixa = false; // a cashier's login: an open row is created when there is none
    qint64 agora = 0;
};

struct Abertura
{
    enum class Estado { Ok, Varios, Falhou };
    Estado estado = Estado::Falhou;
    QString titulo; // Varios and Falhou: the box to show
    QString mensagem;
    qint64 inicio = 0;
    int idFechamento = 0;    // the row the window works on (and signs); 0: none
    bool temContado = false; // the row already holds counted amounts
    SomasTurno contado;
};
// Places the start: no shift yet, now; an open one, its start; after a signature, the second
// after it. With several open rows, the oldest (the one a signature closes), said in the
// message. Falhou when the database could not tell: nothing is written then.
Abertura abrir(const QSqlDatabase &db, const EntradaAbertura &e);
// The drawer's opening fund a manager sets for a user (Acao::DefinirFundoCaixa), stamped
// now: the user's shift row idCaixa, or a new one when 0. *erro says why when false: the
// role, an amount below zero or beyond any shop's, or the write failed.
bool gravarFundo(int idCaixa, int idUsuario, Dinheiro valor, QString *erro);

// --- Figures ------------------------------------------------------------------------

struct Figuras
{
    bool ok = false;
    FigurasCaixa figuras; // counted amounts left at 0: the window holds them
    Dinheiro vouchers;
    QList<QueryUtility::Turnos::TransferenciaEntregador> entregadores;
};
// Fund, takings, payments from the drawer, withdrawals, vouchers and what is out with the
// riders, since the start.
Figuras lerFiguras(const QSqlDatabase &db, int idUsuario, qint64 inicio);

// --- Counted amounts and signature --------------------------------------------------

struct Contagem
{
    int idFechamento = 0;
    int idUsuario = 0;
    qint64 inicio = 0;
    SomasTurno contado;
    QString usuario; // the signer's login name
    // Made by the window before the first try and kept until the outcome is known: a
    // signature whose answer was lost is found by it at the next press (JaGravado, "Já
    // gravado às 14:32.") instead of "already signed at another station". Empty: no key.
    QString chave{};
};

struct ResultadoContagem
{
    // JaGravado: an earlier try with the same key committed; nothing written again.
    enum class Status { Gravado, NaoAberto, Falhou, JaGravado };
    Status status = Status::Falhou;
    QString mensagem; // empty with Gravado
    // Read in the unit that stored them: the fund and the takings beside the counts.
    Dinheiro troco;
    SomasTurno recebimentos;
};
// Stores the counted amounts with the fund and the takings as they are now. The row must
// still be open: a shift signed meanwhile at another station is left as it was signed.
ResultadoContagem gravarContagem(const QSqlDatabase &db, const Contagem &c);
// The same, and signs the row in the same unit: signed with the figures stored, or not at all.
ResultadoContagem assinar(const QSqlDatabase &db, const Contagem &c);

// --- The detail of one shift ----------------------------------------------------------

struct Detalhe
{
    bool ok = false;
    SomasTurno somas;
};
// The cashier's payments from the opening to the closing (a closing equal to the opening is
// a shift still open, read up to now) into the model, as the window lists them, and summed.
Detalhe lerDetalhe(const QSqlDatabase &db, int idUsuario, int idFechamento, qint64 abertura, qint64 fechamento,
                   QSqlQueryModel *pagamentos);

// --- Approval board -------------------------------------------------------------------

struct FigurasPrestacao
{
    bool ok = false;
    QueryUtility::Turnos::LinhaFechamento linha; // id 0: the row is gone
    Prestacao prestacao;
    Dinheiro descontos, vouchers;
};
FigurasPrestacao lerPrestacao(const QSqlDatabase &db, int idFechamento);

struct Aprovacao
{
    // JaGravado: this station's earlier press with the same key approved it (its answer was
    // lost); nothing written again and mensagem says when ("Já gravado às 14:32.").
    enum class Status { Aprovada, JaAprovada, Recusada, Falhou, JaGravado };
    Status status = Status::Falhou;
    QString mensagem; // empty with Aprovada
};
// Approves a signed shift that is not approved yet. Recusada when the logged-in user may
// not approve (Acao::AprovarCaixa, or a manager's password given at this login), or when
// the one who approves is the shift's own cashier. The key (made by the window before the
// first press, kept until the outcome is known) tells this station's own approval whose
// answer was lost from another station's.
Aprovacao aprovar(const QSqlDatabase &db, int idFechamento, const QString &chave = QString());

} // namespace TurnoCaixa
