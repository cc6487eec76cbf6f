// Free functions that turn texts, numbers and moments into one another for every window:
// accents, decimal commas, masks, CPF/CNPJ check digits, price steps, weekday and payment
// names, the short order number, the business day, delivery shifts and happy-hour prices.
// They keep no state; "now" always comes from Relogio::agora().
#pragma once

#include "core/dinheiro.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTime>

// --- Texts -------------------------------------------------------------------------

// Á/À/Â/Ã → A and so on for E, I, O, U in both cases; Ç and ç both become "c".
// Other letters (Ä, Ñ ...) stay as they are.
QString removeAcentos(QString texto);
// Equal once both are upper-cased and without accents ("Cambuí" and "CAMBUI").
bool comparaSemAcento(const QString &a, const QString &b);
QString virgulaParaPonto(QString texto);
// The text with "," turned into "."; ok is false when it holds a letter or more than one ".".
QString validaDecimal(bool &ok, QString texto);
// Drops every "," (thousands separator) and converts; 0 when it does not convert.
double textoParaValor(QString texto);
// Drops every printable ASCII character that is not a digit.
QString somenteNumeros(QString texto);
QString somenteLatin1(QString texto);
// RFC 3986 percent-encoding of the UTF-8 bytes.
QString codificaUrl(QString texto);
// cpf: 11 digits → "000.000.000-00"; else 14 digits → "00.000.000/0000-00"; any other
// length comes back unchanged.
QString formataCpfCnpj(QString digitos, bool cpf);
// "8877-6655", "9.8877-6655", "(11)8877-6655", "(11)9.8877-6655" by the number of digits.
QString formataFone(QString texto);
// "49650000", "49650-000" or " 49650-000 " → "49650-000"; a text without eight digits
// gets "-" after its fifth character.
QString formataCep(QString texto);
// A quantity as the printed forms and the order texts show it: whole ones as before ("2"),
// by-weight ones with up to three decimals ("0.25", "1.125").
QString textoQuantidade(double quantidade);
// Prefix, then the text padded on the left to (largura - prefix length); never cut.
QString alinhaDireita(QString texto, const QString &prefixo, int largura);
QString formataNumero(double valor, int decimais);
QString textoSe(bool condicao, const QString &texto);
QString itemLista(int indice, const QStringList &lista);
// The names whose value is empty, joined by ", "; a line break after each such name whose
// index is a multiple of 10.
QString listaPendentes(const QStringList &nomes, const QStringList &valores);
// UTF-8 bytes followed by CR LF.
QByteArray linhaUtf8(const QString &texto);
// ISO weekday 1 (Monday) .. 7 (Sunday); empty for any other number.
QString nomeDiaSemana(int dia);
// The first text in the SAT's production environment, else the second.
QString selecionaAmbienteSat(const QString &producao, const QString &teste);
// "yyyyMMdd" and "hhmmss" → "dd/MM/yyyy - hh:mm:ss".
QString formataDataHora(const QString &data, const QString &hora);

// --- Validation --------------------------------------------------------------------

bool validaEmail(const QString &texto);
// Check digits of a CPF (padded on the left with zeros to 11). The empty text and
// eleven equal digits are refused.
bool validaCPF(const QString &texto);
// Check digits of a CNPJ (padded on the left with zeros to 14).
bool validaCNPJ(const QString &texto);

// --- Numbers -----------------------------------------------------------------------

// Price steps: a computed price (a cost and its markup) made a price, with inteiro up to the
// next whole real, without up to the next half real (x.5 stays). The value is taken to the
// cent first, so a value whole (or half) in cents comes back unchanged.
Dinheiro arredonda(bool inteiro, double valor);
// Sets (ligar) or clears the bits in valor.
int setFlag(bool ligar, int bits, int valor);
int setFlag2(bool ligar, int bits, int valor);
// The order number as printed: modulo 1000, with 0 shown as 1000.
int numeroCurto(int numero);

// --- Dates and times ---------------------------------------------------------------

// A whole number typed in a settings box (" 12 "): false for an empty text, decimals,
// letters or a value outside [minimo, maximo], and the value then 0.
bool inteiroDigitado(const QString &texto, int minimo, int maximo, int *valor);

// An hour typed as "18:00" or "8:30"; an invalid time for anything else.
QTime lerHoraTexto(const QString &texto);
// The store's opening time as stored ("HH:mm"); empty when there is no store row.
QString lerHoraAbertura();
// Epoch seconds of the start of the current business day: today at the opening time, or
// yesterday when now is still before it. An empty or malformed opening counts as 00:00.
qint64 calculaInicioDia(const QString &horaAbertura);
// True when now is not earlier than the moment (epoch seconds).
bool passouHorario(qint64 momento);
// The promotional price when today is in the weekday mask and now lies within the period's
// dates and within its time of day (bounds included); else the normal price.
Dinheiro precoHappyHour(Dinheiro precoNormal, Dinheiro precoPromocional, qint64 inicio, qint64 fim, int diasSemana);
