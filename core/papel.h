// The role of the user logged in at this station (usuario.tipo, one bit each) and what each
// role may do. A window asks one of these; it never compares the bare numbers.
#pragma once

#include "core/globais.h"
#include "core/sessao.h"

#include <initializer_list>

enum class Papel : int {
    Admin = 1,
    Gerente = 2,
    Caixa = 4,
    Operador = 8,
    Entregador = 16,
    Cozinha = 32,
    Garcom = 64,
};

// The logged-in user holds one of these roles.
inline bool temPapel(std::initializer_list<Papel> papeis)
{
    for (Papel p : papeis)
        if (sessao().tipo == static_cast<int>(p))
            return true;
    return false;
}

// ADMIN: the station's settings only the owner changes.
inline bool ehAdmin()
{
    return temPapel({Papel::Admin});
}
// ADMIN or GERENTE: approve, discount and change prices without a manager's password,
// choose printers, reach older days.
inline bool ehGerencia()
{
    return temPapel({Papel::Admin, Papel::Gerente});
}
// CAIXA: runs the cash register and the station's print run.
inline bool ehCaixa()
{
    return temPapel({Papel::Caixa});
}
// GARÇOM: takes table orders.
inline bool ehGarcom()
{
    return temPapel({Papel::Garcom});
}
// OPERADOR or COZINHA: the kitchen screens.
inline bool ehCozinha()
{
    return temPapel({Papel::Operador, Papel::Cozinha});
}
