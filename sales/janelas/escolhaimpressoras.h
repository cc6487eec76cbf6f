// Where this station prints each kind of ticket of the sales window, and whether a sale's
// fiscal coupon is printed. The window keeps one and lends it to the pages that print: a
// page reads its printer here, never from another page's combo.
#pragma once

#include <QHash>
#include <QString>
#include <memory>

class QComboBox;
class QSqlQueryModel;

class EscolhaImpressoras
{
public:
    // The kinds of ticket, by the code the station's choice is stored under; the second of a
    // pair is its "Comanda" printer.
    enum Uso : int {
        Atendimento = 1, // an order entered here ("Cupom+Comanda")
        Atendimento2 = 20,
        Pedidos = 7, // an order of the delivery list
        Pedidos2 = 19,
        Final = 6, // an order of the day's list
        Final2 = 21,
        Parcelas = 12,    // an instalment's receipt
        Consignacao = 16, // a consigned order
        Aberto = 17,      // an order of an open account
    };

    EscolhaImpressoras();
    ~EscolhaImpressoras();
    EscolhaImpressoras(const EscolhaImpressoras &) = delete;
    EscolhaImpressoras &operator=(const EscolhaImpressoras &) = delete;

    // The printers as the database has them now.
    void lerImpressoras();
    // Whether one of them is this station's.
    bool estacaoTemImpressora() const { return daEstacao; }

    // The use's combo filled with the printers and showing the station's choice, which is
    // kept as the use's printer.
    void mostrar(Uso uso, QComboBox *combo);
    // The combo's entry stored as the station's choice for the use, and read back.
    void escolher(Uso uso, QComboBox *combo);

    // "system name:host"; an empty name part is "Não Imprimir".
    QString impressora(Uso uso) const { return escolhas.value(uso); }
    void definir(Uso uso, const QString &espec) { escolhas.insert(uso, espec); }
    // Whether the use's printer has a cash drawer.
    bool temGaveta(Uso uso) const;

    // The sale's fiscal coupon is printed (the "Imprimir cupom" tick).
    bool imprimirCupom = false;

private:
    std::unique_ptr<QSqlQueryModel> impressoras;
    QHash<int, QString> escolhas;
    bool daEstacao = false;
};
