// Customer writes without a window: a customer saved with the address being edited, the
// addresses deleted, a line of a customer file imported, an old account taken in as
// booklet instalments and a booklet sale deleted. Each runs in one unit of work on the
// connection given (the program's default one when the query layer takes part) and writes
// nothing when a statement fails.
#pragma once

#include "core/dinheiro.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The customer and the address as the customer window saves them; ids 0 insert.
struct FichaCliente
{
    int idCliente = 0;
    QString nome, email, fone, celular, obs, rg, cpf;
    qint64 nascimento = 0;
    int idEndereco = 0;
    QString rua, numero, bloco, apto, bairro, cep, cidade, estado;
    int baiNu = 0;
    int logNu = 0;
    int idRuaCondo = 0;
    QString numRuaCondo;
    QString coordenadas;
    double km = 0;
    // Made by the window before the first try and kept until the outcome is known: a save
    // whose answer was lost is found by it and not written again. Empty: no key.
    QString chave{};
    // A change: the customer's edicao as the window read it with the customer. Saved at
    // another station since, the change is refused (mudou); below 0: not checked.
    int edicao = -1;
};

struct ResultadoCliente
{
    bool gravado = false;
    QString titulo, mensagem; // what to tell when nothing was written
    int idCliente = 0;        // the customer written
    bool atualizacao = false; // a customer or an address that existed was changed
    // An earlier try with the same key committed: nothing written again; `gravado` holds,
    // idCliente is the customer it stored and `mensagem` says when ("Já gravado às 14:32.").
    bool jaGravado = false;
    // The commit was sent but not answered: the save may be stored (the key tells).
    bool incerta = false;
    // Saved at another station since the window read it: nothing written, and `mensagem`
    // says so ("Os dados foram alterados em outra estação. Confira e salve de novo.").
    bool mudou = false;
};

// A line of a customer file: the customer is found by name and phone or added; the address
// is written when the street search finds exactly one street.
struct LinhaClienteImportado
{
    QString nome, fone, rua, numero;
    QString cidadeNome, estado;
    int cidade = 0;
    bool cepNovo = false;
};
struct ResultadoImportacao
{
    bool gravado = false;
    bool novo = false;
    bool comEndereco = false;
};

class ServicoCliente
{
public:
    explicit ServicoCliente(const QSqlDatabase &db = QSqlDatabase::database());

    // Met by another station's unit at the same moment, the save runs again from the start;
    // still meeting one at its last try, the message says so.
    ResultadoCliente gravar(const FichaCliente &f);
    // All or nothing; the driver's text of the failure in *erro.
    bool apagarEnderecos(const QList<int> &idEnderecos, QString *erro);
    ResultadoImportacao importar(const LinhaClienteImportado &l);
    // An old account: an order of the whole (the instalment times n) on the booklet, and
    // its n instalments due month after month from `primeiro`. The order's id, 0 when
    // nothing was written (*aviso says why). With a key (made before the first try, kept
    // until the outcome is known) a try after a lost answer writes nothing again: the
    // order stored then comes back and *aviso says when ("Já gravado às 14:32.").
    int lancarContaAntiga(int idCliente, int idEndereco, Dinheiro parcela, const QList<qint64> &vencimentos,
                          const QString &chave = QString(), QString *aviso = nullptr);
    // A booklet sale's open instalments, and the order when nothing of it was paid and it
    // has no lines.
    bool apagarVendaCarne(int idPedido);

    // Credit analysis: the customer taken to legal collection (once), or no longer.
    static bool marcarJudicial(int idCliente, bool judicial);
    // The customer blocked now by the user for the reason given; one already blocked stays
    // as it is (a second press writes nothing).
    static bool bloquear(int idCliente, int idUsuario, const QString &motivo);
    // A block lifted: Acao::DesbloquearCliente, refused with *erro saying so; *erro is the
    // failure's text otherwise.
    static bool desbloquear(int idBloqueio, QString *erro);
    // The road distance measured to an address; one below zero or not finite is refused.
    static bool gravarDistanciaEndereco(int idEndereco, double km);

private:
    ResultadoCliente gravarUmaVez(const FichaCliente &f);

    QSqlDatabase m_db;
};
