/*
 * Bridges the windows to the print queue and to each station's printer choices. The combo-box
 * helpers read a model of printers together with the choice this station has stored for a use
 * code. The queue overloads take a Login and forward to the connection-based enqueue functions,
 * using Qt's default connection when the Login is null.
 */
#include "printing/janelas/filaimpressaojanela.h"

#include "core/globais.h"
#include "access/janelas/login.h"
#include "core/sessao.h"
#include "data/qu_impressao.h"
#include "printing/servicoimpressoras.h"

#include <QComboBox>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

QSqlDatabase conexaoDe(Login *contexto)
{
    return contexto ? contexto->db : QSqlDatabase::database();
}

} // namespace

QString preencheComboImpressoras(int codigo, const QSqlQueryModel *impressoras, QComboBox *combo)
{
    // The stored choice is matched against nome_sistema rather than the entry's text, so the box
    // still finds it when printer_name or hostname differ.
    const QString atual = QueryUtility::Impressao::LerLugarPrt(codigo, sessao().estacao);
    combo->clear();
    combo->addItem(QString::fromUtf8("Não Imprimir"), QString());
    int escolhido = 0;
    for (int i = 0; i < impressoras->rowCount(); ++i) {
        const QSqlRecord r = impressoras->record(i);
        combo->addItem(QStringLiteral("%1:%2").arg(r.value(QStringLiteral("printer_name")).toString(),
                                                   r.value(QStringLiteral("hostname")).toString()),
                       r.value(QStringLiteral("id_impressora")).toString());
        // The index is i + 1 because entry 0 is "Não Imprimir"; with no match, or nothing stored,
        // the box stays on that entry.
        if (!atual.isEmpty() && r.value(QStringLiteral("nome_sistema")).toString() == atual)
            escolhido = i + 1;
    }
    combo->setCurrentIndex(escolhido);
    // The result is the stored name joined to this station's name: for a stored "caixa" on station
    // "pdv1" it is "caixa:pdv1", and with nothing stored it is ":pdv1".
    return QStringLiteral("%1:%2").arg(atual, sessao().estacao);
}

bool impressoraTemGaveta(const QSqlQueryModel *impressoras, const QString &espec)
{
    // Only the part before the first colon is compared, so "caixa:pdv1" looks up nome_sistema
    // "caixa"; a name found in no row gives false.
    const QString nome = espec.section(QLatin1Char(':'), 0, 0);
    for (int r = 0; r < impressoras->rowCount(); ++r) {
        const QSqlRecord linha = impressoras->record(r);
        if (linha.value(QStringLiteral("nome_sistema")).toString() == nome)
            return linha.value(QStringLiteral("gaveta")).toInt() != 0;
    }
    return false;
}

bool enfileiraImpressao(Login *contexto, int pedido, const QString &espec, int tipo, int nummesa, qint64 comanda,
                        const QString &texto)
{
    return enfileiraImpressao(conexaoDe(contexto), pedido, espec, tipo, nummesa, comanda, texto);
}

bool enfileiraImpressoes(Login *contexto, int pedido, const QList<TrabalhoFila> &trabalhos)
{
    return enfileiraImpressoes(conexaoDe(contexto), pedido, trabalhos);
}

QString gravaImpressoraCombo(int codigo, QComboBox *combo, const QString &host)
{
    // The "Não Imprimir" entry carries empty data, so both it and a null box pass printer id 0
    // (empty text converts to 0).
    const QString dado = combo ? combo->currentData().toString() : QString();
    ServicoImpressoras::escolherImpressora(codigo, dado.toInt(), host);
    return dado;
}
