/*
 * Tells whether a printer choice names a printer, and warns the user when it names none.
 */
#include "printing/avisoimpressora.h"

#include <QMessageBox>

bool impressoraEscolhida(const QString &espec)
{
    // "   " or ":host" give false, because the name part is trimmed before the test.
    return !espec.section(QLatin1Char(':'), 0, 0).trimmed().isEmpty();
}

void avisaSemImpressora(QWidget *pai, const QString &oQue, const QString &onde)
{
    QMessageBox::warning(pai, QString::fromUtf8("Impressão"),
                         QString::fromUtf8("%1: nenhuma impressora escolhida, nada foi impresso.\n"
                                           "Escolha a impressora %2.")
                             .arg(oQue, onde));
}
