// The session a test logs in with. SessaoDeTeste opens it for its scope and gives the
// previous one back at the end, so a case's user never carries over to the next case:
//     SessaoDeTeste caixa(Papel::Caixa);
// A fixture that logs in for every case calls logarTeste() from init() instead.
#pragma once

#include "core/papel.h"
#include "core/sessao.h"

// A user logged in at the station the test is at.
inline Sessao sessaoDeTeste(int tipo, int idUsuario = 2, const QString &usuario = QStringLiteral("maria"))
{
    Sessao s = sessao();
    s.email.clear();
    s.semUsuarios = false;
    s.idUsuario = idUsuario;
    s.usuario = usuario;
    s.nome = usuario;
    s.tipo = tipo;
    return s;
}

class SessaoDeTeste
{
public:
    explicit SessaoDeTeste(const Sessao &s) : m_anterior(sessao()) { abrirSessao(s); }
    explicit SessaoDeTeste(Papel papel, int idUsuario = 2, const QString &usuario = QStringLiteral("maria"))
        : SessaoDeTeste(sessaoDeTeste(static_cast<int>(papel), idUsuario, usuario))
    {
    }
    ~SessaoDeTeste() { abrirSessao(m_anterior); }
    SessaoDeTeste(const SessaoDeTeste &) = delete;
    SessaoDeTeste &operator=(const SessaoDeTeste &) = delete;

private:
    Sessao m_anterior;
};

// The station's SAT mode for the cases that follow (0 off, 1 Daruma's library, 2 the
// standard one), as the fiscal device's loader sets it.
inline void modoSatDeTeste(int modo)
{
    Sessao s = sessao();
    s.modoSat = modo;
    abrirSessao(s);
}

// Changes some fields of the session in place: for fixtures that set them in init(), where
// every case sets them again.
template <typename F>
void alterarSessao(F &&f)
{
    Sessao s = sessao();
    f(s);
    abrirSessao(s);
}
