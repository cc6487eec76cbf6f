// Taking an iFood order into the shop: the order row with the customer and address, its
// lines resolved against the catalogue and its payment, in one transaction together with
// the order's iFood id in pedido_externo, so an order is stored whole and only once. An
// order whose own amounts do not add up is stored all the same, with the reason in
// pedido_externo.aviso for the cashier. Both API generations share the failure count and
// the error file.
#pragma once

#include "data/qu_ifood.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QVector>

namespace Ifood {

// What an intake did with one order.
enum class Entrada {
    Gravado,     // committed now
    JaGravado,   // its iFood id was already stored: nothing written
    Falhou,      // nothing written; the next offer of the order tries again
    Rejeitado,   // third failure of this order: error file written, not to be tried again
    SemDetalhes, // iFood did not give the order's details (not ready yet, an error): nothing
                 // written nor counted, the next offer of the order tries again
    SemBanco,    // the database did not take it (away, a lock, a write it refused, its
                 // catalogue unread): nothing written nor counted, the next offer tries again
};

// The money of a merchant-API order.
struct ValoresIfood
{
    Dinheiro desconto;      // benefit total (also the voucher)
    Dinheiro ifoodValor;    // share of the benefits iFood pays
    Dinheiro merchantValor; // share the shop pays
    QString target;         // benefit targets, at most 30 characters
    Dinheiro subTotal;
    Dinheiro taxaEntrega;
    Dinheiro taxasAdicionais;
    Dinheiro liquido;  // what the customer pays: the payment row's value
    int pagamento = 0; // 1 cash, 2 card, 32 paid online, 0 no method
    QString textoPagto;
    Dinheiro troco;   // the amount the customer pays in cash, change due
    QString bandeira; // card brand
};
ValoresIfood calculaValoresIfood(const QJsonObject &pedido);

// Resolves every item and option of a merchant-API order into lines (order id left 0);
// false at the first code the catalogue does not know, or when the catalogue could not be
// read (*catalogoLido false). `inicio` is the start moment.
bool montaLinhasIfood(const QJsonArray &itens, qint64 inicio, QVector<QueryUtility::Itens::LinhaPedido> *linhas,
                      const QSqlDatabase &db = QSqlDatabase::database(), bool *catalogoLido = nullptr);
// Writes the lines of an order; false (with the database error) at the first failure.
bool gravaLinhasIfood(int idPedido, const QVector<QueryUtility::Itens::LinhaPedido> &linhas, QString *erro = nullptr,
                      const QSqlDatabase &db = QSqlDatabase::database());

// The merchant-API intake of one order document.
Entrada entradaPedidoIfood(const QSqlDatabase &db, const QString &idPedido, const QJsonDocument &pedido);
// True when the order is stored (now or before).
bool insertOrder(const QSqlDatabase &db, const QString &idPedido, const QJsonDocument &pedido);

// The POS intake's work once the document is fetched (the fetch is in iFood_Orders2v3).
Entrada entradaPedidoPos(const QSqlDatabase &db, const QString &idPedido, const QJsonDocument &pedido);

// A copy of an order that could not be stored, in the folder of the audit logs (or the
// program's data folder when none is set), under a name of its own; the file's path,
// empty when it could not be written.
QString gravaErroIfood(const QJsonDocument &pedido, const QString &idPedido = QString(),
                       const QSqlDatabase &db = QSqlDatabase::database());

// Counts a failed intake of this order (a refusal of the order itself); Rejeitado at its
// third, which also writes the error file and forgets the count.
Entrada falhaIntake(const QString &idPedido, const QJsonDocument &pedido,
                    const QSqlDatabase &db = QSqlDatabase::database());
// Failed intakes of this order so far.
int falhasIntake(const QString &idPedido);
void esqueceFalhas();

// A date-time sent by iFood ("2024-05-01T18:30:00.000Z", an offset, or none: UTC) as epoch
// seconds; `padrao` when it cannot be read.
qint64 momentoIfood(const QString &texto, qint64 padrao);
// A text from iFood made safe for the ":"-separated order remark.
QString campoObs(const QString &texto);

// Outside-id source of iFood orders in pedido_externo.
extern const QString ORIGEM_IFOOD;

} // namespace Ifood
