// The shop's own record (the single row of loja) and each station's nickname.
#pragma once

#include <QString>

class QSqlQueryModel;

// Columns of the LerRestaurante model, by position; every reader addresses them so.
namespace ColunaLoja {
enum : int {
    Nome = 0,
    Endereco,
    Numero,
    Bairro,
    Cidade,
    Estado,
    Cep,
    Fone,
    InscrEst,
    Cnpj,
    Site,     // the Telegram bot token
    Facebook, // the Google Maps key
    IdLoja,
    Config, // store option bits (ConfigLoja)
    HoraAbertura,
    InscrMunicipal,
    QteMesas,
    ImprimeCupom,
    NumVias,
    TaxaExtraCondo,
    TaxaServico,
    Coord,
    ValCouvert,
    LigaCouvert,
    Edicao, // what a save of the store's form read with it carries
};
} // namespace ColunaLoja

namespace QueryUtility::Loja {

// Hands the store row to the model; on failure the model keeps what it had.
bool LerRestaurante(QSqlQueryModel *modelo);
// Service charge percent; 0 without a store row, not-a-number when the statement fails.
double LerTaxaServico();
// The Telegram bot token kept in loja.site; empty without a row.
QString LerSite();
// The stations' shared secret (loja.chave_estacoes, hex); false when unreadable. Empty when
// the shop has none yet, or no store row.
bool LerChaveEstacoes(QString *chave);
// Stores the secret only where the store row has none yet (two stations that make one at
// once keep the first); true when the statement ran.
bool GravarChaveEstacoesSeVazia(const QString &chave);
// The station's nickname (the last row of the host); empty when it has none.
QString LerApelido(const QString &host);
// Updates the host's rows when it has any, else inserts a row.
bool GravarApelido(const QString &apelido, const QString &host);

} // namespace QueryUtility::Loja
