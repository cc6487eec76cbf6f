// The printing side of the windows: printer choices in a combo box and jobs queued on the
// connection of the window's login.
#pragma once

#include "printing/filaimpressao.h"

#include <QString>

class Login;
class QComboBox;
class QSqlQueryModel;

// Fills the combo with "Não Imprimir" and one entry per printer ("printer_name:host",
// data: id_impressora as text) from a model of "select * from impressoras", selects the
// printer this station chose for the use code, and returns its choice "nome_sistema:host"
// (empty name part when none).
QString preencheComboImpressoras(int codigo, const QSqlQueryModel *impressoras, QComboBox *combo);
// Whether the printer of a choice ("nome_sistema:host") has a cash drawer, from the same model.
bool impressoraTemGaveta(const QSqlQueryModel *impressoras, const QString &espec);

// enfileiraImpressao and enfileiraImpressoes on the connection of the login (the default
// one when null).
bool enfileiraImpressao(Login *contexto, int pedido, const QString &espec, int tipo, int nummesa, qint64 comanda,
                        const QString &texto);
bool enfileiraImpressoes(Login *contexto, int pedido, const QList<TrabalhoFila> &trabalhos);
// Stores the printer of the box's current entry as this station's choice for the use code
// and returns that entry's data as text.
QString gravaImpressoraCombo(int codigo, QComboBox *combo, const QString &host);
