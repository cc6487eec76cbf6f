// Road distances come from the online platform's distance service, whose reply is laid
// out like a distance-matrix reply: these readers take what the system needs from it.
// Also the origin of every request (the store's address), the store's map key, and the
// destination of an order's map link.
#pragma once

#include "core/dinheiro.h"

#include <QJsonDocument>
#include <QString>

class QAbstractItemModel;

// The distance in km of the last element of the first row that is not "NOT_FOUND";
// -1 when there is none, or when that element carries no numeric distance (no route).
double lerDistanciaGoogle(const QJsonDocument &resposta);
// The refusal text of a "REQUEST_DENIED" reply; empty otherwise.
QString lerErroGoogle(const QJsonDocument &resposta);
// The destination as the service understood it (the last entry); "NOK" when absent.
QString lerDestinoGoogle(const QJsonDocument &resposta);

// The destination of an order for a map search: from the online customer data (its
// coordinates, else its address) or, without it, from the order's delivery row
// (QueryUtility::Clientes::LerEntregaPedido: its coordinates, else its postal code).
QString montaEnderecoMapa(const QString &dadosUser, const QAbstractItemModel *entrega);

// "street number district city state" of the store row (QueryUtility::Loja::LerRestaurante).
QString origemDistancia(const QAbstractItemModel *loja);
// The store's map key, kept in the store row.
QString chaveMapa(const QAbstractItemModel *loja);

// The platform calls, through the platform client's hooks; without a client they answer
// as an unreachable service does (an empty document, false).
QJsonDocument pedeDistancia(const QString &chave, const QString &origem, const QString &destino);
bool enviaTaxaBairro(int idLoja, const QString &bairro, Dinheiro valor);
bool enviaStatusBairro(int idLoja, const QString &bairro, const QString &status);
