// A print action that reaches no printer says so, and where its printer is chosen: a new
// station's choices all start at "Não Imprimir".
#pragma once

#include <QString>

class QWidget;

// A "name:host" printer choice names no printer when none is chosen ("Não Imprimir").
bool impressoraEscolhida(const QString &espec);

// The box that tells it; onde completes "Escolha a impressora ..." with the setting's place.
void avisaSemImpressora(QWidget *pai, const QString &oQue, const QString &onde);
