/*
 * Keeps the printer list and this station's printer for each use. lerImpressoras refreshes the
 * list; mostrar fills a use's combo and keeps its choice; escolher stores a combo's choice for the
 * station, then shows it again.
 */
#include "sales/janelas/escolhaimpressoras.h"

#include "core/globais.h"
#include "core/sessao.h"
#include "core/utilitarios.h"
#include "data/qu_impressao.h"
#include "printing/janelas/filaimpressaojanela.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

EscolhaImpressoras::EscolhaImpressoras() : impressoras(std::make_unique<QSqlQueryModel>()) { }

EscolhaImpressoras::~EscolhaImpressoras() = default;

void EscolhaImpressoras::lerImpressoras()
{
    QueryUtility::Impressao::LerImpressoras(impressoras.get());
    // True when this station's name appears in the printers' hostname column.
    daEstacao = existeTextoModelo(sessao().estacao, impressoras.get(),
                                  impressoras->record().indexOf(QStringLiteral("hostname")));
}

void EscolhaImpressoras::mostrar(Uso uso, QComboBox *combo)
{
    escolhas.insert(uso, preencheComboImpressoras(uso, impressoras.get(), combo));
}

void EscolhaImpressoras::escolher(Uso uso, QComboBox *combo)
{
    // Storing before mostrar lets the kept choice be the one read back.
    gravaImpressoraCombo(uso, combo, sessao().estacao);
    mostrar(uso, combo);
}

bool EscolhaImpressoras::temGaveta(Uso uso) const
{
    // Judged by the printer currently kept for the use.
    return impressoraTemGaveta(impressoras.get(), impressora(uso));
}
