/*
 * Tells whether a "name:host" printer choice names a printer, and shows the warning when a print
 * action found none, worded by the user's role and by whether this station has any printer
 * registered.
 */
#include "printing/janelas/avisoimpressora.h"

#include "core/globais.h"
#include "core/papel.h"
#include "core/sessao.h"
#include "data/qu_impressao.h"

#include <QMessageBox>

bool impressoraEscolhida(const QString &espec)
{
    // Only the part before the first ':' counts, so ":host" or "  :host" names no printer; a
    // choice without any ':' is taken whole.
    return !espec.section(QLatin1Char(':'), 0, 0).trimmed().isEmpty();
}

void avisaSemImpressora(QWidget *pai, const QString &oQue, const QString &onde)
{
    // The printer lists are a manager's: anyone else is told whom to ask, and how.
    QString oQueFazer = ehGerencia()
        ? QString::fromUtf8("Escolha a impressora %1.").arg(onde)
        : QString::fromUtf8("Só um ADMIN ou GERENTE escolhe a impressora: peça que a escolha %1, "
                            "ou entre como um deles em \"Trocar Usuário\".")
              .arg(onde);
    if (!QueryUtility::Impressao::TemImpressoraHost(sessao().estacao))
        oQueFazer += QString::fromUtf8("\nEsta estação não tem impressora cadastrada: um ADMIN a cadastra em "
                                       "\"Impressoras\", na aba Admin da janela principal.");
    QMessageBox::warning(
        pai, QString::fromUtf8("Impressão"),
        QString::fromUtf8("%1: nenhuma impressora escolhida, nada foi impresso.\n%2").arg(oQue, oQueFazer));
}
