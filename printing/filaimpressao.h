// The producer's side of printing. A window holds a printer choice per use ("system
// name:host", from preencheComboImpressoras in filaimpressaojanela.h), queues jobs with enfileiraImpressao inside
// its own transaction, and after the commit wakes the printer's station with
// avisaServidorImpressao. The station that owns the printer prints the job on its next
// print run.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;
class QTcpSocket;

// Queues one job on the printer named by the choice, on the connection given. A choice with
// an empty name ("Não Imprimir") queues nothing and returns true. False when the job could
// not be queued (the printer no longer exists, the insert failed): the producer rolls back
// or tells the user.
bool enfileiraImpressao(const QSqlDatabase &db, int pedido, const QString &espec, int tipo, int nummesa, qint64 comanda,
                        const QString &texto);

// One job on a printer already looked up (a report, a fiscal coupon's file) for a window
// that has no unit of its own: its own unit on the default connection, tried again when it
// meets another station's. False when it was not queued (no printer, the insert failed).
bool enfileiraAvulso(int idImpressora, int pedido, int tipo, const QString &arquivo = QString());

// The printer choices that name a printer, each printer once, in order: the preparation
// tickets of an order go once to each printer chosen for them, however many of the
// choices name it.
QStringList impressorasDistintas(const QStringList &especs);

// One job of an order for enfileiraImpressoes.
struct TrabalhoFila
{
    QString espec;
    int tipo = 0;
    int nummesa = 0;
    qint64 comanda = 0;
    QString texto;
};
// Queues several jobs of one order as enfileiraImpressao does each (choices of "Não
// Imprimir" are skipped), with one reading of the printers and one insert. False when a
// printer no longer exists or the insert failed: nothing is queued.
bool enfileiraImpressoes(const QSqlDatabase &db, int pedido, const QList<TrabalhoFila> &trabalhos);

// In print mode 3, tells the command server of the printer's station to run its queue:
// "host:print", signed with the shop's secret (core/comandoestacao.h), on a socket of its own. The station has taken it only when it answers the
// same text followed by ":ok"; any other answer, none within the wait, or no connection
// sends it again after a pause, a few times. Returns 1 when the printer exists (the notice
// is then outstanding, avisoServidorImpressao raised, until an answer), else 0; 0 in any
// other mode.
int avisaServidorImpressao(const QString &espec);
// The same for a printer already looked up by id.
int avisaServidorImpressaoId(int idImpressora);
// The waits of a notice; tests shorten them.
struct EsperaAvisoImpressao
{
    static int respostaMs;      // for the ":ok" of one try
    static int novaTentativaMs; // before the next try
    static int tentativas;      // tries in all
};

// Connects the socket to the address and writes the text, which leaves once connected
// (no line end, no length prefix).
bool enviaSocket(QTcpSocket *socket, const QString &ip, quint16 porta, const QString &texto);
