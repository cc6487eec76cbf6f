// What a catalogue window shows after a write of ServicoCatalogo.
#pragma once

#include "catalogue/servicocatalogo.h"

#include <QString>

class ChaveDoFormulario;
class QWidget;

// An earlier try found stored, a refusal or a failure told in a box titled `titulo` (a
// failure without words of its own says "Erro na gravação de dados!"); true when written.
// The form's key, when given, is kept only while the outcome is unknown.
bool avisoGravacaoCatalogo(QWidget *pai, const ResultadoCatalogo &r, const QString &titulo,
                           ChaveDoFormulario *chave = nullptr);
