// Promotion and holiday statements: which promotional prices apply now. "Now" is
// Relogio::agora(), so tests can pin it.
#pragma once

#include <QSqlDatabase>

#include "core/dinheiro.h"

#include <QList>
#include <QString>

class QSqlQueryModel;

// The columns of a section's prices with their quantity promotion
// (QueryUtility::Promocao::LerPromocoesSecao, not the happy hour), in their order.
namespace ColunaPromocaoQuantidade {
enum : int {
    IdPreco,
    IdItem,
    IdTipo,
    IdTamanho,
    Codigo, // the price's code (preco.id)
    Item,
    Tipo,
    Tamanho,
    Preco,
    Descricao,
    NumItens, // the fewest items the promotion asks for
    Inicio,   // seconds since the epoch
    Fim,
    PrecoPromocao,
    DiaSemana, // a mask of weekdays
    IdPromocao,
    TipoPromocao,
    Quantas // not a column: how many there are
};
} // namespace ColunaPromocaoQuantidade

// The columns of a section's prices with their happy hour (QueryUtility::Promocao::LerPromocoesSecao,
// the happy hour), in their order; the two prices as numbers follow them, read by their names
// preco_exato and promocao_exato.
namespace ColunaHappyHour {
enum : int {
    IdPreco,
    IdItem,
    IdTipo,
    IdTamanho,
    Codigo, // the price's code (preco.id)
    Item,
    Tipo,
    Tamanho,
    Preco,   // formatted
    PrecoHH, // formatted
    Descricao,
    Inicio, // seconds since the epoch
    Fim,
    DiaSemana, // a mask of weekdays
    IdPromocao,
    TipoPromocao,
    Quantas // not a column: how many there are
};
} // namespace ColunaHappyHour

// The columns of the holidays (QueryUtility::Promocao::LerFeriados), in their order.
namespace ColunaFeriado {
enum : int {
    Id,
    Data, // "dd/MM"
    Descricao,
    Quantas // not a column: how many there are
};
} // namespace ColunaFeriado

namespace QueryUtility::Promocao {

// True when the day ("dd/MM", any year) is a holiday.
bool LerFeriado(const QString &data);

// Happy-hour price of a price row. Writes the promotional price into `preco` only while
// today's window (or one that started yesterday and runs past midnight) is open; leaves
// it untouched otherwise. True when a happy hour is set for the price today, open or not;
// false on a holiday or when none is set.
bool LerPromocaoHorario(int idPreco, Dinheiro &preco);

// Quantity promotions running now on today's weekday: idPreco, nitens, preco, startDate,
// endDate.
void lerPromocao(QSqlQueryModel *model, const QSqlDatabase &db = QSqlDatabase::database());

// Item-level quantity price of a sale entry; 0 when there is none.
int LerQuantPromo(int idCardapio);
Dinheiro LerPromocaoCardapio(int idCardapio);

// --- The promotions window ---------------------------------------------------------------

// The section's prices with their promotion of one kind (1 quantity, 2 happy hour) or none:
// the item name holds every word of `procura` or the code is `procura` whole, the size and
// category contain theirs. `horaFeliz` picks the happy-hour columns (ColunaHappyHour);
// otherwise the quantity promotion's (ColunaPromocaoQuantidade). The model gets the statement
// whether or not it ran.
bool LerPromocoesSecao(bool horaFeliz, const QString &procura, const QString &tipo, const QString &tamanho, int idMenu,
                       QSqlQueryModel *modelo);
// A quantity promotion (kind 1) or a happy hour (kind 2) written: idPromocao 0 inserts one
// for the price (a happy hour with price 0), any other changes that one's period.
bool GravarPromocaoQuantidade(int idPreco, int idPromocao, qint64 inicio, qint64 fim, int diaSemana, int nItens,
                              Dinheiro preco);
bool GravarHappyHour(int idPreco, int idPromocao, qint64 inicio, qint64 fim, int diaSemana);
// The price's promotions of that kind.
bool ApagarPromocao(int idPreco, int tipo);
// The happy hours of the prices (0 stands for none), a block of prices per statement; and
// one same period for each of them. Run inside the caller's unit.
bool ApagarHappyHours(const QList<int> &precos, const QSqlDatabase &db = QSqlDatabase::database());
bool InserirHappyHours(const QList<int> &precos, qint64 inicio, qint64 fim, int dias,
                       const QSqlDatabase &db = QSqlDatabase::database());

// Holidays by month, then day (ColunaFeriado).
void LerFeriados(QSqlQueryModel *modelo);
bool InserirFeriado(const QString &data, const QString &descricao);
bool ApagarFeriado(int idFeriado);

} // namespace QueryUtility::Promocao
