// One statement read over several parts at the same time, each part on a worker thread's
// own connection, while the caller goes on with its own statements. The server reads the
// rows of one statement on one core: sums over a month of orders cost three times a frame
// on one connection and a third of it split in four.
//
// The workers are few (at most four), started at first use and kept for the life of the
// program, each with one connection copied from the default one. A part that fails (a lost
// session, a server gone) leaves the whole read failed, and the caller reads on its own
// connection as it would without workers. The parts see what is committed only: not for a
// caller inside a transaction of its own.
#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

class LeituraParalela
{
public:
    // How many parts are read at once on this machine; 1: splitting brings nothing.
    static int partes();

    LeituraParalela() = default;
    ~LeituraParalela() = default;
    LeituraParalela(const LeituraParalela &) = delete;
    LeituraParalela &operator=(const LeituraParalela &) = delete;

    // Starts `sql` once per set of bound values (named markers), at most partes() sets.
    // False, with nothing started, when there is no default connection or no worker.
    bool iniciar(const QString &sql, const QVector<QVariantMap> &valores);
    // Waits for every part and gives the first row of each, in the order of the values;
    // false when any part failed or took longer than a minute.
    bool esperar(QVector<QVariantList> *linhas);

    struct Estado;

private:
    std::shared_ptr<Estado> m_estado;
};
