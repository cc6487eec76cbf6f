// Who may do what: the actions that only some roles may do, the roles allowed to each, and
// the check every service makes against the user logged in at this station (sessao() in
// core/sessao.h) before it writes. The windows go on hiding what a role cannot do; the service
// is the gate. A manager may also authorise at someone else's login by typing her password
// (the approval prompt): the access service records it here and it counts for a while.
#pragma once

#include "core/papel.h"

#include <QString>

enum class Acao {
    GerirUsuarios,         // create, change, delete, (de)activate users; riders' daily fee
    AprovarCaixa,          // approve a signed shift
    CancelarPedido,        // cancel an order
    AlterarMesa,           // a table's lines changed or taken out, a table deleted
    AlterarMesaComSenha,   // the same where the store asks a manager for it (config 48)
    AlterarPrecos,         // the catalogue's prices
    AlterarCardapio,       // items, categories, sizes, sections and what the sales window offers
    ConcederDesconto,      // a discount, a price changed or a voucher used at a sale, where the store asks a manager
    GerirVouchers,         // vouchers created or deleted
    GerirCupons,           // discount coupons created, changed or deleted
    ConfigurarLoja,        // the store row and its settings
    ConfigurarImpressoras, // printers, their stations and routes
    ConfigurarFiscal,      // the SAT device, tax classes and the fiscal mail
    ContasAPagar,          // bills to pay, paid or deleted
    AjustarEstoque,        // stock levels set by hand
    ContaEmAbertoComSenha, // a bill left on a customer's open account where the store asks a manager (config 49)
    AlterarTaxasEntrega,   // the delivery area and its fees: districts, streets, distance bands, extras
    DefinirFundoCaixa,     // a drawer's opening fund set for a user
    DesbloquearCliente,    // a blocked customer let order again
};

namespace Permissoes {

// The roles allowed (an OR of Papel bits).
int papeis(Acao acao);
// Whether a role (usuario.tipo) may do the action by itself.
bool papelPode(int tipo, Acao acao);
// What the staff read when a role may not: "Você não tem permissão para ...".
QString recusa(Acao acao);

struct Autorizacao
{
    bool permitida = false;
    // Who answers for it: the logged-in user, or the one whose password was accepted.
    int idUsuario = 0;
    QString nome;
    int tipo = 0;
    bool porSenha = false;
    QString mensagem; // refused: the text to show
    explicit operator bool() const { return permitida; }
};
// The logged-in user's role, else an approval still valid for this login.
Autorizacao autorizar(Acao acao);

// An approval lasts this long after it was given or last used, and only for the login
// under which it was given.
constexpr qint64 validadeAprovacaoSegundos = 600;
// Only the access service calls these, after it checked the password.
void registrarAprovacao(int idUsuario, const QString &nome, int tipo);
void esquecerAprovacao();

} // namespace Permissoes
