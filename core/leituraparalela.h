// One statement read over several parts at the same time, each part on a worker thread's
// own connection, while the caller goes on with its own statements. The server reads the
// rows of one statement on one core: sums over a month of orders, or a search through a
// long table, take a fraction of the time in parts.
//
// The workers are few (at most four), started at first use and kept for the life of the
// program, each with one connection copied from the default one. Parts beyond the workers
// wait in turn, part i on worker i modulo their number, so that the first parts are read
// first. A part that fails (a lost session, a server gone) leaves its read failed, and the
// caller reads on its own connection as it would without workers. The parts see what is
// committed only: not for a caller inside a transaction of its own.
#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

class LeituraParalela
{
public:
    // The processors this process may use (its affinity), at least 1.
    static int processadores();
    // How many parts are read at once (those processors, at most four); 1: splitting
    // brings nothing.
    static int partes();

    LeituraParalela() = default;
    // Parts not started yet are dropped.
    ~LeituraParalela();
    LeituraParalela(const LeituraParalela &) = delete;
    LeituraParalela &operator=(const LeituraParalela &) = delete;

    // Starts `sql` once per set of bound values (named markers), on `trabalhadores` workers
    // (0: one per set, at most four). False, with nothing started, when there is no default
    // connection.
    bool iniciar(const QString &sql, const QVector<QVariantMap> &valores, int trabalhadores = 0);
    // Waits for every part and gives the rows of each, in the order of the values; false
    // when any part failed or the read took longer than a minute.
    bool esperar(QVector<QVector<QVariantList>> *partes);
    // Waits for part `indice` alone and gives its rows; false as above.
    bool esperarParte(int indice, QVector<QVariantList> *linhas);
    // The parts not started yet are not read: the caller has what it needs.
    void cancelar();
    // As cancelar, and the parts being read are stopped on the server, through the
    // caller's default connection: the read was a guess that turned out not needed.
    void interromper();

    struct Estado;

private:
    std::shared_ptr<Estado> m_estado;
};
