// What the shop spends outside sales, without a window: expense items and expenses, the
// bills to pay (registered, paid, deleted) and a customer's supplier data. Each write
// answers what happened; nothing is shown here.
#pragma once

#include "core/dinheiro.h"

#include <QDate>
#include <QString>

enum class StatusGasto {
    Gravado,   // written and committed
    Mudou,     // the row is no longer as the window showed it; nothing written
    Falhou,    // a statement or the commit failed; nothing written
    Recusado,  // figures no shop means (a quantity or an amount of zero or less), or the logged-in
               // user may not (the bills to pay: Acao::ContasAPagar); nothing written
    JaGravado, // an earlier try with the same key committed; nothing written again
};

// An expense: id 0 adds one of the item; any other rewrites that expense's quantity,
// amount and day (its item stays).
struct EntradaDespesa
{
    int idDespesa = 0;
    int idItem = 0;
    double quant = 0.0;
    QDate dia;
    Dinheiro valor;
    // Made by the window before the first try and kept until the outcome is known: a new
    // expense whose answer was lost is not stored again. Empty: no key.
    QString chave{};
};

// A bill to pay: id 0 registers a new one (unpaid).
struct EntradaContaAPagar
{
    int idConta = 0;
    qint64 vencimento = 0; // local midnight of the due day
    QString descricao;
    Dinheiro valor;
    int periodo = 0; // 0 once, 1 weekly, 2 monthly
    bool boleto = false;
    QString chave{}; // as EntradaDespesa's
};

// A bill paid as the list showed it.
struct PagamentoConta
{
    int idConta = 0;
    QString vencimento; // the due day as listed, "dd/MM/yyyy"
    QString descricao;
    Dinheiro valor;
    int periodo = 0; // 0: paid for good; otherwise it moves on to proximo
    qint64 proximo = 0;
    QString chave{}; // as EntradaDespesa's: a payment found stored is not "changed meanwhile"
};

class ServicoGastos
{
public:
    // Id 0 registers a new item, any other renames it (a rename sets a value: pressed again,
    // it changes nothing). A new item's key (made before the first try, kept until the
    // outcome is known) keeps a try after a lost answer from adding it twice; *mensagem
    // says as gravarDespesa's.
    static StatusGasto gravarItem(int idItem, const QString &descricao, const QString &chave = QString(),
                                  QString *mensagem = nullptr);
    // *mensagem (when given) says why nothing was written: the figure refused, "Já gravado
    // às 14:32." (JaGravado), or that the answer was lost.
    static StatusGasto gravarDespesa(const EntradaDespesa &e, QString *mensagem = nullptr);
    static StatusGasto apagarDespesa(int idDespesa);

    // The bills to pay: Acao::ContasAPagar (core/permissoes.h).
    static StatusGasto gravarConta(const EntradaContaAPagar &e, QString *mensagem = nullptr);
    static StatusGasto apagarConta(int idConta);
    // In one unit: the payment recorded and the bill marked paid or moved on. Mudou when the
    // bill was paid, moved on, changed or deleted at another station meanwhile: it is not
    // paid a second time nor at a value it no longer has.
    static StatusGasto pagarConta(const PagamentoConta &p, QString *mensagem = nullptr);

    // The customer's supplier data: one row per customer, added or rewritten in one unit.
    static StatusGasto gravarFornecedor(int idCliente, const QString &cnpj, const QString &inscricao);

private:
    // Inside the caller's unit: the row written (0: failed; -1: the bill changed meanwhile).
    static int gravarDespesaNaUnidade(const EntradaDespesa &e);
    static int gravarContaNaUnidade(const EntradaContaAPagar &e);
    static int pagarContaNaUnidade(const PagamentoConta &p);
};
