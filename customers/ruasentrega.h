// The streets a delivery address can take, as the customer window and the customer import
// look them up: among the served streets (fee by street distance) or among every street of
// a city whose district has an active fee (fee by district), in either postal edition.
//
// A street text of eight digits is a postal code: the street is looked up by it alone.
// The words of the street and district texts must all occur in the street's and the
// district's name. Every result holds at most 50 streets, in the columns of ColunaRuaServida
// (by street), ColunaRuaEntrega or ColunaRuaBairroCepbr (by district), in data/qu_cep.h.
#pragma once

#include <QString>

class QSqlQueryModel;

namespace RuasEntrega {

// Served streets, old edition (log_ tables). A failed statement leaves the model as it was.
bool porRua(const QString &rua, const QString &bairro, const QString &cep, QSqlQueryModel *modelo);
// Served streets, new edition (the street's own copy in entrega_ruas).
bool porRuaV2(const QString &rua, const QString &bairro, const QString &cep, QSqlQueryModel *modelo);
// Streets of the city in served districts; todas lists every street of the city (a
// garment workshop delivers anywhere). The model takes the result, failed or not.
bool porBairro(const QString &rua, const QString &bairro, const QString &cep, int cidade, bool todas,
               QSqlQueryModel *modelo);
bool porBairroV2(const QString &rua, const QString &bairro, const QString &cep, int cidade, bool todas,
                 QSqlQueryModel *modelo);

// The street text without its first word (the type word a taken street shows first).
QString semTipo(const QString &rua);

} // namespace RuasEntrega
