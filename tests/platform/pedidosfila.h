// Waiting online orders written as the iFood intake and the platform import write them,
// the printer of the queue's button and the print jobs queued: what the queue's window
// tests and its service's share.
#pragma once

#include "core/globais.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "support/bancoteste.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QtTest>

namespace Fila {

// A waiting online order with one line of entry 1 ("Calabresa", price row 1), its
// payment and a transfer; returns its id.
struct Pedido
{
    QString origem = QStringLiteral("IFOOD");
    int status = 128;
    QString correlation = QStringLiteral("ifood-1");
    double total = 45.90;
    qint64 horario = 0; // 0: a minute ago
    int oldStatus = 0;
    QString obsFinal{};
    QJsonObject dadosUser{};
};

inline Pedido plataforma(const QString &correlation)
{
    Pedido p;
    p.origem = QStringLiteral("VORLANDEST");
    p.correlation = correlation;
    return p;
}

inline int gravar(const Pedido &p)
{
    QSqlQuery q;
    q.prepare("insert into pedido (status, user_entrada, correlationid, total, horario, limite, oldstatus, obsfinal, "
              "dadosUser, cpf, pagamento) values (:s, :u, :c, :t, :h, :h, :o, :obs, :d, '52998224725', 32)");
    q.bindValue(":s", p.status);
    q.bindValue(":u", p.origem);
    q.bindValue(":c", p.correlation);
    q.bindValue(":t", p.total);
    q.bindValue(":h", p.horario ? p.horario : Relogio::agoraSegundos() - 60);
    q.bindValue(":o", p.oldStatus);
    q.bindValue(":obs", p.obsFinal);
    q.bindValue(":d", QString::fromUtf8(QJsonDocument(p.dadosUser).toJson(QJsonDocument::Compact)));
    if (!q.exec()) {
        qWarning() << q.lastError().text();
        return 0;
    }
    const int id = q.lastInsertId().toInt();
    const bool ok = BancoTeste::exec(
                        QStringLiteral(
                            "insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, preco, comanda) "
                            "values (%1, 1, 100, 1, 45.90, 7)")
                            .arg(id))
        && BancoTeste::exec(QStringLiteral("insert into formapagto (id_pedido, valor, modopagto) values (%1, %2, 32)")
                                .arg(id)
                                .arg(p.total))
        && BancoTeste::exec(QStringLiteral("insert into transferencia (id_pedido, valor) values (%1, 0)").arg(id))
        && BancoTeste::exec(QStringLiteral("insert into pedido_externo (origem, id_externo, id_pedido, horario) "
                                           "values ('%1', '%2', %3, %4)")
                                .arg(p.origem, p.correlation)
                                .arg(id)
                                .arg(Relogio::agoraSegundos()));
    return ok ? id : 0;
}

inline int contar(const QString &sql)
{
    return BancoTeste::valor(sql).toInt();
}
inline int status(int id)
{
    return contar(QStringLiteral("select status from pedido where id_pedido=%1").arg(id));
}
inline int pagamentos(int id)
{
    return contar(QStringLiteral("select (select count(*) from formapagto where id_pedido=%1) + "
                                 "(select count(*) from transferencia where id_pedido=%1)")
                      .arg(id));
}

// The confirmed orders' printer, chosen for the queue's button on this station.
inline bool impressora()
{
    return BancoTeste::exec(
               QStringLiteral("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, "
                              "path, fabricante) values (1, 'cozinha', 'Cozinha', '%1', 'usb0', 3)")
                   .arg(sessao().estacao))
        && BancoTeste::exec(
               QStringLiteral("insert into lugar_prt (cod_botao, hostname, id_impressora) values (10, '%1', 1)")
                   .arg(sessao().estacao));
}

// Queued jobs as "order:kind:table", in queue order.
inline QStringList trabalhos()
{
    QStringList r;
    QSqlQuery q("select pedido, tipo, nummesa from fila_impressao order by id_filaimpressao");
    while (q.next())
        r << QStringLiteral("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt());
    return r;
}

} // namespace Fila
