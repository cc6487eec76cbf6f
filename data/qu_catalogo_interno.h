// Helpers shared by the catalogue, promotion, stock and supplier-entry statements.
#pragma once

#include "data/qu_catalogo.h"
#include "data/qu_interno.h"

#include <QSqlQuery>
#include <QSqlQueryModel>

namespace QueryUtility::Interno {

// Hands the executed query to the caller's model; a failed statement leaves it empty.
inline bool entregarModelo(QSqlQuery &q, QSqlQueryModel *model, const char *tag)
{
    const bool ok = executar(q, tag);
    if (model) {
        if (ok)
            model->setQuery(q);
        else
            model->clear();
    }
    return ok;
}

// For the readers whose model gets the query whether or not it ran.
inline bool entregarModeloSempre(QSqlQuery &q, QSqlQueryModel *model, const char *tag)
{
    const bool ok = executar(q, tag);
    if (model)
        model->setQuery(q);
    return ok;
}

// The category, size and section lists the catalogue and the catalogue editor both read.
inline constexpr ColunaSelect COLUNAS_TIPO[] = {{ColunaTipo::Nome, "tipo"}, {ColunaTipo::Id, "id_tipo"}};
static_assert(colunasEmOrdem(COLUNAS_TIPO, ColunaTipo::Quantas),
              "COLUNAS_TIPO: one expression per name of ColunaTipo, in its order");

inline constexpr ColunaSelect COLUNAS_TAMANHO[] = {{ColunaTamanho::Nome, "tamanho"}, {ColunaTamanho::Id, "id_tamanho"}};
static_assert(colunasEmOrdem(COLUNAS_TAMANHO, ColunaTamanho::Quantas),
              "COLUNAS_TAMANHO: one expression per name of ColunaTamanho, in its order");

inline constexpr ColunaSelect COLUNAS_MENU_TIPO[] = {
    {ColunaMenuTipo::Nome, "itemmenu"}, {ColunaMenuTipo::Id, "id_menu"}, {ColunaMenuTipo::Opcoes, "opcoes"}};
static_assert(colunasEmOrdem(COLUNAS_MENU_TIPO, ColunaMenuTipo::Quantas),
              "COLUNAS_MENU_TIPO: one expression per name of ColunaMenuTipo, in its order");

} // namespace QueryUtility::Interno
