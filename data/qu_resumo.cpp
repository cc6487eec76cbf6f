#include "data/qu_resumo.h"

#include <QSqlQuery>

namespace QueryUtility::Resumo {

qint64 dia(qint64 segundos)
{
    return segundos >= 0 ? segundos / 86400 : -((-segundos + 86399) / 86400);
}

Periodo dividir(qint64 inicio, qint64 fim)
{
    Periodo p;
    p.inicio = inicio;
    p.fim = fim;
    p.diaIni = -dia(-inicio);   // the first day that starts inside
    p.diaFim = dia(fim + 1) - 1;  // the last day that ends inside
    if (p.diaIni > p.diaFim) {
        p.bordaIni = fim;
        p.bordaFim = fim + 1;
    } else {
        p.bordaIni = p.diaIni * 86400 - 1;
        p.bordaFim = (p.diaFim + 1) * 86400;
    }
    return p;
}

QString bordas(const QString &coluna)
{
    return QStringLiteral("(%1 between :r_ini and :r_borda1 or %1 between :r_borda2 and :r_fim)").arg(coluna);
}

QString dias(const QString &coluna)
{
    return QStringLiteral("%1 between :r_dia1 and :r_dia2").arg(coluna);
}

void vincular(QSqlQuery &q, const Periodo &p)
{
    q.bindValue(QStringLiteral(":r_ini"), p.inicio);
    q.bindValue(QStringLiteral(":r_fim"), p.fim);
    q.bindValue(QStringLiteral(":r_borda1"), p.bordaIni);
    q.bindValue(QStringLiteral(":r_borda2"), p.bordaFim);
    q.bindValue(QStringLiteral(":r_dia1"), p.diaIni);
    q.bindValue(QStringLiteral(":r_dia2"), p.diaFim);
}

QString ColunasPedido::aplicar(QString filtro) const
{
    return filtro.replace(QLatin1String("{status}"), status)
        .replace(QLatin1String("{pagamento}"), pagamento)
        .replace(QLatin1String("{caixa}"), caixa)
        .replace(QLatin1String("{entrada}"), entrada)
        .replace(QLatin1String("{entrega}"), entrega)
        .replace(QLatin1String("{endereco}"), endereco)
        .replace(QLatin1String("{mesa}"), mesa);
}

ColunasPedido colunasPedido()
{
    return {QStringLiteral("pedido.status"),       QStringLiteral("pedido.pagamento"),
            QStringLiteral("pedido.user_caixa"),   QStringLiteral("pedido.user_entrada"),
            QStringLiteral("pedido.user_entrega"), QStringLiteral("pedido.id_endereco"),
            QStringLiteral("pedido.id_mesa")};
}

ColunasPedido colunasResumoPedido()
{
    const auto coluna = [](int bit, const char *nome) {
        return QStringLiteral("if(r.nulos & %1, null, r.%2)").arg(bit).arg(QLatin1String(nome));
    };
    const auto texto = [](int bit, const char *nome) {
        return QStringLiteral("if(r.nulos & %1, null, r.%2 collate utf8mb4_general_ci)").arg(bit).arg(QLatin1String(nome));
    };
    return {coluna(1, "status"), coluna(2, "pagamento"), texto(4, "user_caixa"), texto(8, "user_entrada"),
            texto(16, "user_entrega"), coluna(32, "endereco"), coluna(64, "id_mesa")};
}

} // namespace QueryUtility::Resumo
