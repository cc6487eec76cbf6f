// The users window's writes without a window: a user saved, deleted, made active or
// inactive, and a rider's daily fee. Each answers what happened; nothing is shown here.
#pragma once

#include "core/dinheiro.h"

#include <QList>
#include <QString>

struct ContaUsuario
{
    int idUsuario = 0; // 0: a new user
    QString username, nome, telegram, fone;
    QString senha; // empty keeps the stored one (an existing user)
    int tipo = 0;
};

class ServicoUsuarios
{
public:
    // The driver's text of a failed statement in *erro.
    static bool gravar(const ContaUsuario &c, QString *erro);
    static bool apagar(int idUsuario, QString *erro);
    // Sets the users active (1) or inactive (0) in one unit. Never the logged-in user
    // (idLogado), and never every active administrator: those are left as they are and
    // *recusou is set. The administrators are read again under their locks, so two stations
    // deactivating the last two cannot both succeed.
    static bool mudarAtivo(QList<int> ids, int ativo, int idLogado, bool *recusou);
    // A rider's daily fee: idDiaria 0 adds one for the rider.
    static bool gravarDiaria(int idDiaria, int idEntregador, Dinheiro diaria);
};
