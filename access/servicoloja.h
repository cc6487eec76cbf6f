// The shop's own data saved without a window: the store row, the settings kept as tags
// beside it and the table names above the new count of tables, in one unit. It shows
// nothing; the driver's text of a failure is handed back to be shown.
#pragma once

#include "core/dinheiro.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

struct DadosLoja
{
    int idLoja = 0; // 0: the first save adds the row
    QString nome, rua, numero, bairro, cidade, estado, cep, fone;
    QString inscrEstadual, cnpj, site, facebook, inscrMunicipal, coord;
    int config = 0; // the store's bits
    QString horaAbertura;
    int mesas = 0;
    bool imprimeCupom = false;
    int vias = 1;
    Dinheiro taxaCondominio;
    double taxaServico = 0; // a percentage
    Dinheiro couvert;
    bool couvertLigado = false;
    QList<QPair<int, QString>> etiquetas; // settings tag, value
    // The row's edicao as the window read it: saved at another station since, the save is
    // refused (Mudou); below 0, not checked. The key (made by the window before the first
    // try, kept until the outcome is known) answers a try after a lost answer.
    int edicao = -1;
    QString chave{};
};

enum class StatusLoja {
    Gravado,
    JaGravado, // an earlier try with the same key committed; *erro says when
    Mudou,     // saved at another station since the window read it; nothing written
    Recusado,  // the logged-in user may not; nothing written
    Falhou,    // a statement failed, or the answer was lost (*erro says so); nothing written
};

class ServicoLoja
{
public:
    // Who may: Acao::ConfigurarLoja (core/permissoes.h); refused, *erro says so.
    // False with the failing statement's text in *erro, or what came of it (*status when
    // given); nothing written then. True also when an earlier try with the key was stored.
    static bool gravar(const DadosLoja &d, QString *erro, const QSqlDatabase &db = QSqlDatabase::database(),
                       StatusLoja *status = nullptr);
    // One setting (a config tag), saved as a window changes it: Acao::ConfigurarLoja, refused
    // with *erro saying so (*status Recusado). Its own unit, tried again when it met another
    // station's; still meeting it, *erro is textoConflito().
    static bool gravarEtiqueta(int tag, const QString &valor, QString *erro = nullptr, StatusLoja *status = nullptr);
    // The station's own choices, each its own unit as above: its default sale screen (the
    // store window's, so Acao::ConfigurarLoja), its nickname and whether its SAT device is
    // used (set at the login screen, before anyone logs in: no role).
    static bool gravarTerminalPadrao(int tela, const QString &host, QString *erro = nullptr);
    // The nickname of this station (host), kept in the session too once written.
    static bool gravarApelido(const QString &apelido, const QString &host);
    // The program's start: this station is `host`, and its nickname is read.
    static void abrirEstacao(const QString &host);
    static bool ligarSatDaEstacao(const QString &host, bool ligado);
    // What a window shows after a refused or failed gravarEtiqueta: the refusal, else `falha`.
    static QString textoFalha(StatusLoja status, const QString &erro, const QString &falha);
    // A tag no role guards: what the program keeps by itself (the day of its last start, a
    // default it stores at first use) and a user's choice for their own screen (the add-on
    // window's font size). The same unit as above.
    static bool gravarEtiquetaLivre(int tag, const QString &valor, QString *erro = nullptr);

    // The stations' shared secret, read from the store row (made and stored there first by
    // the station that finds none) and handed to ComandoEstacao; false when the database
    // gave none (the command server then obeys nothing, and notices go unsigned).
    static bool carregarChaveEstacoes();

private:
    // Inside gravar's unit: the row written (0 when a statement failed, its text in *erro).
    static int gravarNaUnidade(const DadosLoja &d, const QSqlDatabase &db, QString *erro);
};
