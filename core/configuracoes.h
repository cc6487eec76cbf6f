// This station's copies of the shop's settings (table config) and of the store row (table
// loja): read once at start by carregarConfig and carregarLoja (data/leituraconfig.h), read everywhere through
// configuracoes(), and kept current by the windows that change a setting (they store it
// and set the field here). A window that shows a value another station may have changed
// reads its tag again and sets the field too.
//
// GUI thread only: neither the command server's threads nor the print run's thread nor the
// broker's thread read these fields (they get what they need as arguments).
#pragma once

#include "core/dinheiro.h"

#include <QList>
#include <QString>

struct Configuracoes
{
    // From config.
    int tempoDelivery = 0; // whole minutes
    int tempoBalcao = 0;   // whole minutes
    QString dirCupons;
    QString controleIngredientes; // "0"/"1"
    int tipoEstabelecimento = 0;  // 0 food service, 1 garment workshop
    QString vendaCodBarras;       // "0"/"1"
    QString ifoodStatusLoja;      // "AVAILABLE"/"UNAVAILABLE"; empty without iFood
    bool consignacaoLigada = false;
    int baseComanda = 0; // tabs (comandas): the first number and how many;
    int qtdeComanda = 0; // none when the count is 0
    QString hostBrokerLocal;
    QString vhostBrokerLocal;
    QString usuarioBrokerLocal;
    QString senhaBrokerLocal;
    QString portaBrokerLocal;
    int printModo = 0;
    bool auditoriaLigada = false;
    QString dirLogAuditoria;
    QString versaoLayoutCfe = QStringLiteral("0.07");
    QString ambienteSat = QStringLiteral("PRODUCAO");
    QString mensagemTicket;
    QString ifoodVersaoApi;
    int colunasImpressora = 255;
    QString hostTarefas;

    // From the store row.
    QString nomeLoja;
    QString enderecoLoja; // "street,number"
    QString foneLoja;
    QString cnpjLoja;
    int configLoja = 0;
    int quantidadeMesas = 0;
    bool imprimeCupom = false;
    int numVias = 1;
    Dinheiro taxaExtraCondominio;
    Dinheiro valorCouvert;
    bool couvertLigado = false;
    QString telegramToken;

    // The first tab number; with no tabs, above every table, so that no table is taken
    // for a tab.
    int primeiraComanda() const;
    // A table number that is a tab (comanda), not a table (mesa).
    bool ehComanda(int numero) const { return numero >= primeiraComanda(); }
};

// The program's one copy.
Configuracoes &configuracoes();

// The first tab number of a numbering read elsewhere (base and count of tabs).
int primeiraComandaDe(int base, int quantidade);

// The tab numbering setting ("first:count"). False, leaving the values untouched, unless
// the text is two whole numbers joined by ":".
bool lerPartesComanda(const QString &texto, int *base, int *quantidade);
