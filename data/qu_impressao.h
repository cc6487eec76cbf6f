// Printers, the printer chosen for each print button of a station, the print queue and
// the stations' command-server addresses. Printing between stations goes through these
// rows: producers queue jobs for a printer, the station that owns it prints and deletes.
#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QObject;
class QSqlQueryModel;

// The columns of the print queue (QueryUtility::Impressao::LerFilaImpressao), in their order.
namespace ColunaFilaImpressao {
enum : int {
    Pedido,
    IdEndereco,
    Path, // the printer's channel
    Fabricante,
    Arquivo,
    Tipo,
    NomeSistema,
    NumMesa,
    Comanda,
    Id,
    Nickname, // the order's
    Texto,
    Quantas // not a column: how many there are
};
} // namespace ColunaFilaImpressao

// The columns of the printers window's list (QueryUtility::Impressao::LerListaImpressoras), in
// their order; the window's table shows them in the same places.
namespace ColunaListaImpressora {
enum : int {
    NomeSistema,
    PrinterName,
    Id,
    Hostname,
    Path, // the channel, then ":" and the sum of the ticket kinds it prints
    Fabricante,
    Modelo,
    Gaveta,
    Quantas // not a column: how many there are
};
} // namespace ColunaListaImpressora

// The columns of the stations' command servers (QueryUtility::Impressao::LerServidores), in their
// order.
namespace ColunaServidor {
enum : int {
    Id,
    Servidor, // the station's host name
    Ip,
    Porta,
    Quantas // not a column: how many there are
};
} // namespace ColunaServidor

// The columns of the item routing window's sections (QueryUtility::Impressao::LerMenusRoteamento),
// in their order.
namespace ColunaMenuRoteamento {
enum : int {
    Nome, // itemmenu
    Tipo, // tipomenu
    Id,
    Quantas // not a column: how many there are
};
} // namespace ColunaMenuRoteamento

// The columns of a section's lines in the item routing window
// (QueryUtility::Impressao::LerCardapioRoteamento), in their order.
namespace ColunaCardapioRoteamento {
enum : int {
    IdCardapio,
    Codigo, // preco.id
    Item,
    Tipo,
    Tamanho,
    Preco,
    IdMenu,
    IdPreco,
    Descricao,
    IdItem,
    VendaFrac,
    Validade,
    Variavel,
    CodigoBarras,
    IdEstoque,
    Quant,
    PrecoOnline,
    Impressoras, // item.cean: the sum of the ticket kinds the item prints on
    Quantas      // not a column: how many there are
};
} // namespace ColunaCardapioRoteamento

namespace QueryUtility::Impressao {

// Queues a job. A printer id of 0 (a box set to "Não Imprimir") writes nothing and
// returns false. On success, outside the broker print mode, marks ultimaImpressao.
// comanda is a moment in epoch seconds (64 bits).
bool GravarFilaImpressao(int idImpressora, int pedido, const QString &arquivo, int tipo, int mesa, qint64 comanda,
                         const QString &texto, const QSqlDatabase &db = QSqlDatabase::database());
// One job of a batch for GravarFilaImpressaoLote.
struct LinhaFilaImpressao
{
    int idImpressora = 0;
    int pedido = 0;
    int tipo = 0;
    int mesa = 0;
    qint64 comanda = 0;
    QString texto;
};
// Queues the jobs in one statement (arquivo empty); nothing to queue succeeds. Marks
// ultimaImpressao as GravarFilaImpressao does.
bool GravarFilaImpressaoLote(const QList<LinhaFilaImpressao> &jobs, const QSqlDatabase &db = QSqlDatabase::database());
// The ids of the printers named (by system name, or "system name:host"), in one reading;
// a name that is unknown is missing from the result. False when the statement failed.
bool LerIdsImpressoras(const QStringList &impressoras, QHash<QString, int> *ids);

// The jobs of the printers owned by a host, in the columns of ColunaFilaImpressao, in the
// order the jobs were written. The print run reads on its own connection.
bool LerFilaImpressao(const QString &host, QSqlQueryModel *model, const QSqlDatabase &db = QSqlDatabase::database());

// How many jobs wait for the printers owned by a host; -1 when the statement failed.
int ContarFilaImpressao(const QString &host, const QSqlDatabase &db = QSqlDatabase::database());

// Takes a job off the queue. True only when this call removed the row: a station prints
// the job only after it won it here, so a job is never printed twice.
bool ApagarFilaImpressao(int idFila, const QSqlDatabase &db = QSqlDatabase::database());

void LerImpressoras(QSqlQueryModel *model);
bool TemImpressoraHost(const QString &host);

// The id of a printer named "system name:host" (or just its system name); 0 when unknown.
int LerIdImpressora(const QString &impressora);
int LerIdImpressora2(QObject *contexto, const QString &impressora);
// The station that owns the printer of that system name ("name:host" or just the name);
// empty when unknown.
QString LerHostImpressora(const QString &impressora);

// Address and port of the command server of the station that owns the printer.
QString LerIpPortaImpressora(int idImpressora, int &porta);
int LerPortaServidor(const QString &host);

// The printer chosen for a print button on a station, by system name; empty when none
// ("Não Imprimir", or a printer deleted since). A station that never chose for a button
// and owns a single printer prints there, but for the second printer of a pair (codes
// 18 to 22), which stays empty.
QString LerLugarPrt(int codigo, const QString &host);
// Chooses the printer of a button on a station; printer 0 is "Não Imprimir", kept as a
// choice.
bool GravarImpressora(int codigo, int idImpressora, const QString &host);

// The printers window. Every station's printers (ColunaListaImpressora); a failure leaves the
// model as it was.
bool LerListaImpressoras(QSqlQueryModel *model, const QSqlDatabase &db = QSqlDatabase::database());
// The stations' command servers (ColunaServidor).
bool LerServidores(QSqlQueryModel *model);
// The item routing window: the menus (ColunaMenuRoteamento), and a menu's active lines
// (ColunaCardapioRoteamento) whose type, size and name, size, code or barcode contain the texts
// given, by code.
bool LerMenusRoteamento(QSqlQueryModel *model);
bool LerCardapioRoteamento(int idMenu, const QString &filtro, const QString &tipo, const QString &tamanho,
                           QSqlQueryModel *model);

// The printers' paths on a host; false when the statement failed.
bool LerCaminhosImpressoras(const QString &host, QStringList *caminhos);
// Empties the whole print queue.
bool ApagarTodaFilaImpressao();
} // namespace QueryUtility::Impressao
