// What the sections of the order forms share: the ticket settings, the order header as
// the first order line carries it (ColunaDetalhePedido), and the registered customer.
#pragma once

#include "core/dinheiro.h"
#include "data/qu_itens.h"
#include "printing/tickets/escrita.h"

#include <QJsonObject>
#include <QString>

class QAbstractItemModel;

// The ticket options of the store settings, read once per form.
struct AjustesTicket
{
    bool adicionaisDireita = false; // tag 24: preparation add-on lines right-justified
    bool clienteGrande = false;     // tag 27: the customer block in the large font
    bool codigoProduto = false;     // tag 28: product code on preparation lines
    bool categoria = false;         // tag 57: the category beside the quantity
    bool qtdeNaLinha = false;       // tag 64: the quantity on the item line itself
    bool bip = false;               // tag 70: the buzzer after the cut
    QString cashbackLigado;         // tag 73
    QString cashbackDias;           // tag 74
};

// The order header, as every order line repeats it.
struct CabecalhoPedido
{
    bool embalagem = false;
    QString userEntrega; // "Balcão" for a counter pickup
    QString obsFinal;
    QJsonObject dados; // online order data (pedido.dadosUser), empty when none
    QString canal;     // pedido.nickname: "iFood", "Vorlandestino" or a station's

    bool balcao() const { return userEntrega == QStringLiteral("Balcão"); }
    QString dado(const char *chave) const { return dados.value(QLatin1String(chave)).toString(); }
};

// The order's registered customer and delivery address (QueryUtility::Clientes::LerEnderecoPedido).
struct ClientePedido
{
    QString nome, fone, celular, rua, numero, bloco, apto, bairro, cidade, condominio, ruaCondominio,
        numeroRuaCondominio, obs;
    bool cadastrado() const { return !nome.isEmpty(); }
};

// Packaging lines of the large header (food service, packaging flag set).
void imprimeEmbalagem(Escrita &e, const CabecalhoPedido &p, const ClientePedido &c);
// The customer block; true when the order's final remark must not be printed (the
// online channels, whose remark is the packed delivery key).
bool imprimeCliente(Escrita &e, const CabecalhoPedido &p, const ClientePedido &c, bool preparo, const AjustesTicket &a);
// The item lines; returns the sum of the items, each valued as the catalogue's valorItem.
Dinheiro imprimeItens(Escrita &e, const QAbstractItemModel &linhas, bool preparo, const AjustesTicket &a);
