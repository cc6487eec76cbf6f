// The SAT library's notices to the user: a library that is missing, the framework's texts
// for its return codes.
#pragma once

#include <QString>

class QWidget;

// The same search, then the framework's communication check; warns when nothing is found.
void carregarBibliotecaSat(QWidget *parent);
// Logs the code and, when it has a text, shows it in a box titled with the label. Always 0.
int MensagemRetornoSat(QWidget *janela, int codigo, const QString &titulo);
