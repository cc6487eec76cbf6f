// The platform store's start-up and its opening window: the store id from the platform
// login, the day's opening periods, and the OPEN/CLOSED report when the state changes.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>
#include <QList>
#include <QString>

namespace Plataforma {

// The day's opening periods as one window: the union of the periods ("hh:mm" to "hh:mm",
// one that ends before it starts runs into the next day), plus the earlier day's periods
// that are still running. A period that is not "hh:mm" is left out.
class JanelaAbertura
{
public:
    struct Periodo
    {
        QDateTime inicio;
        QDateTime fim; // exclusive
    };

    // Takes the periods of `dia`; a null document (no answer) gives none.
    void definir(const QDate &dia, const QJsonDocument &periodos);
    bool aberta(const QDateTime &momento) const;
    QDate dia() const { return m_dia; }
    const QList<Periodo> &periodos() const { return m_periodos; }
    void limpar();

private:
    QDate m_dia;
    QList<Periodo> m_periodos;
};

// The program's window (the main window's task reads it through the hook).
JanelaAbertura &janelaAbertura();

// Looks up the store id with the platform login (MD5 of the password, lower-case hex)
// and today's periods; sets the platform client's idLoja, apiPronta, apiIniciada and
// recebimentoLigado.
void inicializaApiVD(const QString &usuario, const QString &senha);

// Open or closed now; reports a change to the platform and keeps the state the platform
// accepted in *statusEnviado (a refused report is repeated at the next call). A new day
// fetches its periods first.
void verificaPeriodoAberturaVD(int idLoja, int *turnoAberto, int *statusEnviado);

} // namespace Plataforma
