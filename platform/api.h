// The platform's web API, one function per request. Writes return true only when the
// reply holds "status" with the JSON value true; reads return the reply (a null document
// when the platform did not answer). None shows a message: the callers do, in their words.
// Texts placed in a path (user names, PDV codes) travel percent-encoded.
#pragma once

#include "core/dinheiro.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace Plataforma {

// ---- orders and store ----

bool apiStatusPedido(int idPedido, int status, const QString &infoFinal);
bool apiAprovaPedido(int idPedido, int status);
// "OPEN" when aberto is 1, else "CLOSED"; store 0 sends nothing and gives false.
bool atualizaStatusApi(int idLoja, int aberto);
bool updateWait(int idLoja, int espera);
bool updateTakeOff(int idLoja, int espera);
QJsonDocument apiPedidosAbertos(int idLoja);
QJsonDocument checkOpenOrder(int idLoja);
// "neworders" of the check, true only for the JSON value true.
bool temPedidoNovo(int idLoja);
// The store id for the platform login; the digest never reaches the log.
QJsonDocument apiIdLoja(const QString &usuario, const QString &digestSenha);
QJsonDocument apiStatusLoja(int idLoja);
// The store's own status as the platform reports it: "status" as a text holding a number;
// anything else reads as 0, a failed check.
int statusLoja(const QJsonDocument &resposta);
bool apiTeste();
// The day's opening periods (weekday 1 Monday .. 7 Sunday).
QJsonDocument apiDiario(int idLoja, int diaSemana);

// ---- catalogue ----

bool apiPrecoPdv(int idLoja, const QString &codigo, Dinheiro preco);
bool apiPrecoPromo(int idLoja, const QString &codigo, Dinheiro preco, Dinheiro promocao);
bool apiStatusPdv(int idLoja, const QString &codigo, int ativo);
bool apiHappyHour(int idLoja, const QString &codigo, qint64 inicio, qint64 fim, Dinheiro preco, int diasSemana);
bool apiPrecoHH(int idLoja, const QString &codigo, Dinheiro preco);
bool apiInsereFeriado(int idLoja, const QString &data, const QString &descricao);
bool apiApagaFeriado(int idLoja, const QString &data);
bool apiApagaItem(int idItem);
bool apiEditaComplemento(int idLoja, int idPrecoItem, int mascara);
bool apiInsereItem(int idLoja, const QString &codigo, const QString &nome, const QString &descricao, int tipo,
                   int tamanho, Dinheiro preco, int menu, int mascara, int semana, int info);
bool apiInsereTipo(int idLoja, const QString &nome);
bool apiInsereTamanho(int idLoja, const QString &nome);
QJsonDocument apiLerMenu(int idLoja);
QJsonDocument apiLerComplemento(int idLoja);
QJsonDocument apiLerTipo(int idLoja);
QJsonDocument apiLerTamanho(int idLoja);
QJsonDocument apiLerItensMenu(int idMenu, const QString &idTipo, const QString &idTamanho);
QJsonDocument getIdItens(int idLoja);

// ---- districts, tables and distances ----

bool apiTaxaBairro(int idLoja, const QString &bairro, Dinheiro valor);
// estado: "ON" or "OFF".
bool apiStatusBairro(int idLoja, const QString &bairro, const QString &estado);
bool apiAtualizaMesas(const QJsonObject &mesas);
// A distance-matrix reply; the map key goes unencoded as the last path segment and
// never reaches the log.
QJsonDocument apiDistancia(const QString &chave, const QString &origem, const QString &destino);

} // namespace Plataforma
