// The printers window's and the item routing window's writes without a window: the
// register of every station's printers, the command servers' addresses, the local broker's
// settings and which printers an item goes to. Each answers whether it was written; a
// write of several rows is whole or nothing.
#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct EntradaImpressora
{
    int idImpressora = 0; // 0: a new printer, named nome both in the system and to the staff
    QString nome;
    QString host;
    QString path;   // "device:routing mask"
    int indice = 0; // the model's place in the list of models
    QString modelo;
    bool gaveta = false;
};

// Who may: the printers, servers and broker settings are Acao::ConfigurarImpressoras
// (core/permissoes.h), refused with false; the items' routing is every role's.
class ServicoImpressoras
{
public:
    static bool gravarImpressora(const EntradaImpressora &e, const QSqlDatabase &db = QSqlDatabase::database());
    // The system's printers not yet registered, as printers of the host.
    static bool acrescentarDoSistema(const QStringList &nomes, const QString &host,
                                     const QSqlDatabase &db = QSqlDatabase::database());
    // The printer, its queued jobs and the stations' choices of it: nothing would ever
    // print or show them again.
    static bool apagarImpressora(int idImpressora, const QSqlDatabase &db = QSqlDatabase::database());

    // Id 0 adds a server.
    static bool gravarServidor(int idServidor, const QString &host, const QString &ip, int porta);
    static bool apagarServidor(int idServidor);

    // The broker's settings (tag, value): all of them or none.
    static bool gravarConfiguracoes(const QList<QPair<int, QString>> &valores);

    // Every queued job of every station, printed or not: what staff clear when the queue
    // is stuck. Every role's, as the sales panel offers it.
    static bool apagarFila();
    // The printer this station uses for a use code (printer 0: "Não Imprimir"); every role's,
    // as each window lets its user choose where its tickets go.
    static bool escolherImpressora(int codigo, int idImpressora, const QString &host);

    // The items' routing mask, to the items given or to every item.
    static bool rotearItens(const QVariantList &idsItem, int mascara);
    static bool rotearTodos(int mascara);
};
