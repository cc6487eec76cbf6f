// Promotion and holiday statements: which promotional prices apply now. "Now" is
// Relogio::agora(), so tests can pin it.
#pragma once

#include <QSqlDatabase>

#include <QString>

class QSqlQueryModel;

namespace QueryUtility {

// True when the day ("dd/MM", any year) is a holiday.
bool LerFeriado(const QString &data);

// Happy-hour price of a price row. Writes the promotional price into `preco` only while
// today's window (or one that started yesterday and runs past midnight) is open; leaves
// it untouched otherwise. True when a happy hour is set for the price today, open or not;
// false on a holiday or when none is set.
bool LerPromocaoHorario(int idPreco, double &preco);

// Quantity promotions running now on today's weekday: idPreco, nitens, preco, startDate,
// endDate.
void lerPromocao(QSqlQueryModel *model, const QSqlDatabase &db = QSqlDatabase::database());

// Item-level quantity price of a sale entry; 0 when there is none.
int LerQuantPromo(int idCardapio);
double LerPromocaoCardapio(int idCardapio);

} // namespace QueryUtility
