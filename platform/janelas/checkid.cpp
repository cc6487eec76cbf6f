/*
 * Builds CheckID's three-part text report from the platform's item list and shows it on each click
 * of the check button. Blank ids are listed first; the duplicate and local-catalogue passes skip
 * them, so a blank id is reported once. The local pass asks the catalogue once per non-blank item,
 * reusing one query model.
 */
#include "platform/janelas/checkid.h"
#include "ui_checkid.h"

#include "core/globais.h"
#include "platform/cliente.h"
#include "core/registro.h"
#include "data/qu_catalogo.h"
#include "platform/api.h"

#include <QDebug>
#include <QHash>
#include <QJsonObject>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

const QString FIM = QStringLiteral("**********FIM**********\n");

// A key that is not a JSON string reads as empty: an id sent as a number counts as blank.
QString texto(const QJsonValue &item, const char *chave)
{
    return item.toObject().value(QLatin1String(chave)).toString();
}

} // namespace

CheckID::CheckID(QWidget *parent) : QDialog(parent), ui(new Ui::CheckID)
{
    ui->setupUi(this);
}

CheckID::~CheckID()
{
    delete ui;
}

QString CheckID::relatorio(const QJsonArray &itens)
{
    // Blank means empty after trimming, so an id made only of spaces is listed here with its item
    // name.
    QString r = QStringLiteral("Itens Online com ID em BRANCO:\n");
    for (const QJsonValue &v : itens) {
        const QString id = texto(v, "id");
        const QString nome = texto(v, "nome_item");
        if (id.trimmed().isEmpty())
            r += QStringLiteral("Item:%1\n").arg(nome);
        qCDebug(lcPlatform) << "id" << id;
        qCDebug(lcPlatform) << "nome" << nome;
    }
    r += FIM;

    // Every id seen before counts, wherever it stood in the list.
    r += QStringLiteral("\nItens Online com ID DUPLICADOS:\n");
    QHash<QString, int> vistos;
    for (const QJsonValue &v : itens) {
        const QString id = texto(v, "id");
        if (id.trimmed().isEmpty())
            continue;
        // The hash counts the id as sent, untrimmed: an id seen three times is listed twice, at
        // its second and third place, while "7" and " 7" count as different ids.
        if (vistos[id]++ > 0)
            r += QStringLiteral("Item:%1 %2\n").arg(id, texto(v, "nome_item"));
    }
    r += FIM;

    r += QString::fromUtf8("\nItens Online com ID não encontrado ou definição local incorreta:\n\n");
    QSqlQueryModel local;
    for (const QJsonValue &v : itens) {
        const QString id = texto(v, "id");
        if (id.trimmed().isEmpty())
            continue;
        const QString nome = texto(v, "nome_item");
        QueryUtility::Catalogo::LerProdutoByCodigo(id, &local);
        if (local.rowCount() == 0) {
            r += QString::fromUtf8("Item local não encontrado: %1\n").arg(id);
            r += QString::fromUtf8("Definição online: %1\n\n").arg(nome);
            continue;
        }
        // Only the first row the lookup returns is compared, and both names are trimmed first, so
        // names differing only by surrounding spaces are not reported.
        const QString nomeLocal = local.record(0).value(ColunaProduto::Item).toString();
        if (nomeLocal.trimmed() != nome.trimmed()) {
            r += QStringLiteral("ID Item local: %1\n").arg(id);
            r += QString::fromUtf8("Definição local: %1\n").arg(nomeLocal);
            r += QString::fromUtf8("Definição online: %1\n\n").arg(nome);
        }
    }
    r += FIM;
    return r;
}

void CheckID::on_pushButton_checarID_clicked()
{
    // A reply that is not a JSON array reads as an empty list, leaving only the three headings and
    // their end markers.
    ui->textBrowser_result->setPlainText(relatorio(Plataforma::getIdItens(Plataforma::cliente().idLoja).array()));
}
