// The builders of printed forms, by job kind. The print run (gerenciadorimpressao.h)
// reads a job, asks the builder registered for its kind for the text, sends it and only
// then removes the job. Builders compose with the commands of comandos.h and never send.
//
// How the run calls them (kind = tipo without FlagPreparo):
//   0, 3, 4 without the flag: once with bit 1, when the printer's mask has bit 1;
//   0, 3, 4 with the flag, in a food shop (tipoEstabelecimento 0): once per bit 2, 4, 8 ...
//            of the printer's mask, in rising order, each appending its ticket;
//   1, 2, 8, 10, 12: once, bit 0;
//   6, 9: twice (two copies in one block), bit 0.
// 5, 7, 11 and kinds above 12 are the run's own. A job whose kind needs a builder and has
// none, or whose builder fails, stays queued with its printer's error shown and is tried
// again after a wait that grows.
//
// Register in instalarImpressao() (printing/tickets/instalar.cpp), before the first run.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QSqlQueryModel;

// One job as the run read it (LerFilaImpressao's twelve columns) and what the run
// worked out from the printer's path.
struct TrabalhoImpressao
{
    const QSqlQueryModel *fila = nullptr; // the run's job list
    int linha = 0;                        // this job's row in it

    int pedido = 0;      // 0: order id, or the kind's own id (see TipoImpressao)
    int idEndereco = 0;  // 1: the order's address id
    QString path;        // 2: the printer's path, "device:mask"
    int fabricante = 0;  // 3: printer type, for the command bytes
    QString arquivo;     // 4: the CF-e XML (kinds 1 and 2)
    int tipo = 0;        // 5: kind, with FlagPreparo when set
    QString nomeSistema; // 6: the printer's system name
    int nummesa = 0;     // 7: table or comanda number, or instalment id
    qint64 comanda = 0;  // 8: batch time or event time (epoch seconds)
    int idFila = 0;      // 9: the job's id
    QString nickname;    // 10: nickname of the station that entered the order
    QString texto;       // 11: free text (kind 11)

    QString dispositivo; // the path before the first ":"
    int mascara = 1;     // routing mask after the ":" (1 when absent)
    bool html = false;   // no device: a system printer, HTML form
};

// Appends the form of one job to bloco. bit: 1 the customer's copy, 2, 4, 8 ... one
// preparation ticket; 0 for kinds without bits. Store name, address, phone and CNPJ are
// the program-wide values. Returns false when the form could not be made (a failed
// read): the job then stays queued and is tried again by a later run.
using ConstrutorImpressao = std::function<bool(const TrabalhoImpressao &trabalho, int bit, QByteArray &bloco)>;

// Sets (or, with an empty function, removes) the builder of a kind.
void registrarConstrutor(int tipo, ConstrutorImpressao construtor);
// The builder of a kind (tipo without the flag); empty when none is registered.
ConstrutorImpressao construtorImpressao(int tipo);
// True for the kinds that are printed by a registered builder.
bool tipoUsaConstrutor(int tipo);
