/*
 * Turns a ResultadoCatalogo into message boxes in a fixed order: the key is settled first, an
 * earlier stored try is announced, and a written result returns true; anything else is logged and
 * shown as critical.
 */
#include "catalogue/janelas/avisocatalogo.h"

#include "core/registro.h"
#include "core/repeticao.h"

#include <QDebug>
#include <QMessageBox>

bool avisoGravacaoCatalogo(QWidget *pai, const ResultadoCatalogo &r, const QString &titulo, ChaveDoFormulario *chave)
{
    if (chave)
        chave->concluir(r.incerta);
    if (r.jaGravado)
        QMessageBox::information(pai, titulo, r.mensagens.value(0));
    if (r.gravado())
        return true;
    if (!r.erro.isEmpty())
        qCWarning(lcCatalogue) << titulo << r.erro;
    QMessageBox::critical(pai, titulo, r.mensagens.value(0, QString::fromUtf8("Erro na gravação de dados!")));
    return false;
}
