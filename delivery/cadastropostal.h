// Writes of the postal base shared by the street registration and the street and district
// editor: new keys and the CEP ranges of districts and cities.
//
// A new district, street or city takes the key its insert draws (the key columns are
// auto-increment): two stations never draw the same key, on one server or on a cluster,
// where each node draws from a series of its own, and none waits for another's.
//
// A CEP range end is radical × 1000 + suffix (the first five digits and the last three).
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace CadastroPostal {

// The key the table's next row would take as the largest plus one, for a window to show;
// 0 when the read failed. Inserts never use it: they draw their own.
int proximaChave(QSqlDatabase db, const char *tabela, const char *coluna);

// Runs an insert prepared on a table whose key it leaves out, and gives the key drawn; 0
// when it failed (logged under `tag`).
int inserirComChave(QSqlQuery &q, const char *tag);

struct FaixaCep
{
    int ini = 0;
    int fim = 0;
    bool vazia() const { return ini == 0 && fim == 0; }
    bool operator==(const FaixaCep &o) const { return ini == o.ini && fim == o.fim; }
};

// Widens the range to hold the CEP; an empty range (0 to 0) becomes the CEP at both ends.
// True when an end moved.
bool amplia(FaixaCep &faixa, int cep);

// The CEP of a text of digits ("-" ignored), 0 when it is no number.
int cepNumero(QString cep);

// The district's range row (log_faixa_bairro); `existe` false (and 0 to 0) without one.
FaixaCep lerFaixaBairro(QSqlDatabase db, int bairro, bool *existe = nullptr);
bool gravaFaixaBairro(QSqlDatabase db, bool inserir, int bairro, const FaixaCep &faixa);
// The city's range row (log_faixa_localidade).
FaixaCep lerFaixaLocalidade(QSqlDatabase db, int cidade, bool *existe = nullptr);
bool gravaFaixaLocalidade(QSqlDatabase db, bool inserir, int cidade, const FaixaCep &faixa);
// Lowest and highest CEP of the streets of a city / of a district in log_logradouro
// (0 and 0 without any).
FaixaCep lerFaixaRuasCidade(QSqlDatabase db, int cidade);
FaixaCep lerFaixaRuasBairro(QSqlDatabase db, int bairro);

// Keep the range of a district / of a city wide enough for a new street's CEP: the row is
// updated only when an end moved and never narrowed; without a row one is inserted,
// spanning the CEPs of the streets already there and the new one. False when a write
// failed.
bool ampliaFaixaBairro(QSqlDatabase db, int bairro, int cep);
bool ampliaFaixaLocalidade(QSqlDatabase db, int cidade, int cep);

// A shop without a postal base builds its own: the city, its state and the districts it
// serves, typed by hand. Both take the key of a row that already has the name (the
// column's collation ignores case and accents) before they insert one; 0 on failure.
// `cepNovo` picks the cepbr_ tables, else the log_ ones.
int garanteCidade(QSqlDatabase db, bool cepNovo, const QString &cidade, const QString &uf);
int garanteBairro(QSqlDatabase db, bool cepNovo, int cidade, const QString &uf, const QString &bairro);
// The state's name for its two letters; the letters themselves when unknown.
QString nomeEstado(const QString &uf);

} // namespace CadastroPostal
