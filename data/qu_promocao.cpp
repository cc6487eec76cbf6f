#include "data/qu_promocao.h"

#include "core/registro.h"
#include "core/relogio.h"
#include "data/qu_catalogo_interno.h"

#include <QSqlQueryModel>

using namespace QueryUtility::Interno;

namespace {

int bitDia(const QDate &dia) { return 1 << (dia.dayOfWeek() - 1); }

} // namespace

bool QueryUtility::LerFeriado(const QString &data)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select idFeriado from feriado where data=:data"));
    q.bindValue(QStringLiteral(":data"), data);
    return executar(q, "LerFeriado") && q.next();
}

bool QueryUtility::LerPromocaoHorario(int idPreco, double &preco)
{
    const QDateTime agora = Relogio::agora();
    const QDate hoje = agora.date();
    if (LerFeriado(hoje.toString(QStringLiteral("dd/MM"))))
        return false;

    // Today's window, then yesterday's: a happy hour from 22:00 to 02:00 is still open at
    // 01:00 of the next day, under the weekdays and holidays of the day it began.
    bool temHoje = false;
    for (int atras = 0; atras <= 1; ++atras) {
        const QDate dia = hoje.addDays(-atras);
        if (atras == 1 && LerFeriado(dia.toString(QStringLiteral("dd/MM"))))
            break;
        QSqlQuery q;
        q.prepare(QStringLiteral(
            "SELECT startDate,EndDate,preco.promocao from promocao inner join preco on "
            "promocao.idPreco=preco.id_preco WHERE idPreco=:id and tipoPromo=2 and "
            "(promocao.diaSemana & :semana) and startDate<=:data and endDate>=:data"));
        q.bindValue(QStringLiteral(":id"), idPreco);
        q.bindValue(QStringLiteral(":semana"), bitDia(dia));
        q.bindValue(QStringLiteral(":data"), agora.toSecsSinceEpoch());
        if (!executar(q, "LerPromocaoHorario") || !q.next())
            continue;
        if (atras == 0)
            temHoje = true;

        const QTime horaIni = QDateTime::fromSecsSinceEpoch(q.value(0).toLongLong()).time();
        const QTime horaFim = QDateTime::fromSecsSinceEpoch(q.value(1).toLongLong()).time();
        const QDateTime inicio(dia, horaIni);
        QDateTime fim(dia, horaFim);
        if (fim < inicio)
            fim = fim.addDays(1);
        else if (atras == 1)
            continue; // yesterday's window closed before midnight
        if (agora >= inicio && agora <= fim) {
            preco = q.value(2).toDouble();
            return true;
        }
    }
    return temHoje;
}

void QueryUtility::lerPromocao(QSqlQueryModel *model, const QSqlDatabase &db)
{
    const QDateTime agora = Relogio::agora();
    qCDebug(lcData) << "lerPromocao" << agora.toSecsSinceEpoch() << agora.date().dayOfWeek();
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "select idPreco, nitens, preco, startDate, endDate from promocao where startDate<=:data and "
        "endDate>=:data and (diaSemana & :diaSemana) and nitens>0"));
    q.bindValue(QStringLiteral(":data"), agora.toSecsSinceEpoch());
    q.bindValue(QStringLiteral(":diaSemana"), bitDia(agora.date()));
    entregarModeloSempre(q, model, "lerPromocao");
}

int QueryUtility::LerQuantPromo(int idCardapio)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select quantpromo from cardapio left join preco on cardapio.id_preco=preco.id_preco where "
        "cardapio.id_cardapio=:id"));
    q.bindValue(QStringLiteral(":id"), idCardapio);
    return executar(q, "LerQuantPromo") && q.next() ? q.value(0).toInt() : 0;
}

double QueryUtility::LerPromocaoCardapio(int idCardapio)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select promocao from cardapio left join preco on cardapio.id_preco=preco.id_preco where "
        "cardapio.id_cardapio=:id"));
    q.bindValue(QStringLiteral(":id"), idCardapio);
    return executar(q, "LerPromocaoCardapio") && q.next() ? q.value(0).toDouble() : 0.0;
}
