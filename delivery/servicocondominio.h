// Condominiums and their inner streets, written without a window. A condominium or an
// inner street that a customer's address points at is not deleted: the check and the
// delete run in one unit of work, the address rows locked, so that no address is left
// pointing at nothing.
#pragma once

#include "core/dinheiro.h"

#include <QSqlDatabase>
#include <QString>

enum class StatusCondominio {
    Gravado, // written and committed
    EmUso,   // a customer's address points at it; nothing written
    Falhou,  // a statement or the commit failed; nothing written
};

namespace ServicoCondominio {

struct DadosCondominio
{
    int id = 0;  // 0: a new one
    int rua = 0; // the gate's street key (log_nu_sequencial; the CEP with cepbr_)
    QString nome;
    QString numero; // the gate's number
    Dinheiro valor;
    double percentual = 0;
    Dinheiro extra;
};

// A new condominium at its gate's street; its key, 0 when it failed.
int cadastrar(QSqlDatabase db, const DadosCondominio &condominio);
// Name, number and fees of a condominium (its street stays).
bool atualizar(QSqlDatabase db, const DadosCondominio &condominio);
// The condominium with its inner streets.
StatusCondominio apagar(QSqlDatabase db, int idCondominio);

// An inner street: new (idRua 0, of the condominium) or renamed.
bool gravarRua(QSqlDatabase db, int idRua, int idCondominio, const QString &nome);
StatusCondominio apagarRua(QSqlDatabase db, int idRua);

} // namespace ServicoCondominio
