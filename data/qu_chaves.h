// The keys of writes a person can press again (a withdrawal, a new customer, a bill...): the
// window makes the key before the first try and keeps it until it knows the outcome; the
// service stores it in the same unit as the write. A try whose commit went through but
// whose answer was lost finds its key at the next press and writes nothing again.
// The sale keeps its own table (venda_chave), which also holds a table's batch.
//
// A form's save carries the `edicao` it read with the row (customers, items, prices, users,
// the store): every save of the form's data adds one to it under the row's lock, so a save
// of a form read before another station's finds a number it did not read and is refused.
#pragma once

#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/transacao.h"

#include <QSqlDatabase>
#include <QString>

namespace QueryUtility::Chaves {

struct ChaveGravada
{
    bool ok = false;      // the statement ran
    bool gravada = false; // an earlier try with this key committed
    QString tipo;         // what it stored ("retirada", "cliente", ...)
    int id = 0;           // the row it stored
    qint64 momento = 0;   // when (seconds since the epoch)
};
// An empty key is never stored: ok and not gravada.
ChaveGravada LerChaveGravacao(const QString &chave, const QSqlDatabase &db = QSqlDatabase::database());

// 1 stored (or an empty key: nothing to store), 0 the key is there already (an earlier try
// of the same write committed meanwhile), -1 the statement failed. Inside the write's unit.
int GravarChaveGravacao(const QString &chave, const QString &tipo, int id, qint64 momento,
                        const QSqlDatabase &db = QSqlDatabase::database());

// What a write under a key came to (gravarComChave).
struct GravacaoComChave
{
    enum class Status {
        Gravado,   // written and committed
        JaGravado, // an earlier try with the key committed: nothing written again
        Recusado,  // the write refused (its words in mensagem); nothing written
        Falhou,    // a statement or the commit failed; nothing written, or not known (incerta)
    };
    Status status = Status::Falhou;
    int id = 0;           // the row written, or the one the earlier try stored
    QString mensagem;     // JaGravado: "Já gravado às 14:32."; Recusado: why; Falhou: see below
    bool incerta = false; // the commit was sent and not answered: mensagem says so
};

// `escrita(QString *recusa)` writes inside the unit and answers the row written (above 0),
// 0 when a statement failed, or below 0 with *recusa set when it refuses. The key is stored
// with the write; a write that stored nothing is answered by the key when an earlier try
// committed (its own effects, a version bumped or a code taken, are what refused it then).
// The key is looked up after the write and not before: a plain read first would fix the
// unit's view of the data before the write's locks are held. A unit met by another
// station's runs again, and its last try's conflict is told (textoConflito()) in mensagem.
template <typename Escrita>
GravacaoComChave gravarComChave(const QSqlDatabase &db, const QString &chave, const QString &tipo, Escrita &&escrita)
{
    using Status = GravacaoComChave::Status;
    // After the unit's end: the earlier try's row when it committed.
    const auto anterior = [&](GravacaoComChave r) {
        const ChaveGravada c = LerChaveGravacao(chave, db);
        if (c.gravada) {
            r.status = Status::JaGravado;
            r.id = c.id;
            r.mensagem = textoJaGravado(c.momento);
        }
        return r;
    };
    const auto umaVez = [&]() -> GravacaoComChave {
        GravacaoComChave r;
        Transacao transacao(db);
        if (!transacao)
            return r;
        QString recusa;
        const int id = escrita(&recusa);
        if (id <= 0) {
            transacao.rollback();
            if (id < 0) {
                r.status = Status::Recusado;
                r.mensagem = recusa;
            }
            return anterior(r);
        }
        switch (GravarChaveGravacao(chave, tipo, id, Relogio::agoraSegundos(), db)) {
        case 1:
            break;
        case 0:
            // An earlier try committed: this one's writes go.
            transacao.rollback();
            return anterior(r);
        default:
            return r;
        }
        if (!transacao.commit()) {
            if (!chave.isEmpty() && !conflitoEntreEstacoes(db)) {
                r.incerta = true;
                r.mensagem = textoGravacaoIncerta();
            }
            return r;
        }
        r.status = Status::Gravado;
        r.id = id;
        return r;
    };
    return repetirComAviso(db, umaVez, [](const GravacaoComChave &r) { return r.status == Status::Falhou; });
}

// The form's edicao checked under the row's lock, inside the caller's unit: `tabela` one of
// cliente, item, preco, usuario, loja. A version below 0 (a caller that read none) is not
// checked.
enum class Edicao {
    Igual,  // the row is as the form read it (or no version was given)
    Mudou,  // saved at another station since, or deleted
    Falhou, // the statement failed
};
Edicao ConferirEdicao(const QString &tabela, int id, int edicaoLida, const QSqlDatabase &db = QSqlDatabase::database());
// The row's edicao now (-1 when it failed or the row is gone).
int LerEdicao(const QString &tabela, int id, const QSqlDatabase &db = QSqlDatabase::database());

} // namespace QueryUtility::Chaves
