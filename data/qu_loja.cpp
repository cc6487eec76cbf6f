/*
 * Reads and writes the shop's loja row and the per-station nickname table, each with short
 * statements on the default connection. Readers do not stop on a failed statement: they return a
 * neutral value instead (false, empty text, 0 or not-a-number). Among the readers, only
 * LerRestaurante and LerChaveEstacoes log the error.
 */
#include "data/qu_loja.h"

#include "core/registro.h"
#include "data/qu_interno.h"

#include <QSqlQueryModel>
#include <limits>

bool QueryUtility::Loja::LerRestaurante(QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("SELECT nome, endereco, numero, bairro, cidade, estado, cep, fone, inscrest, cnpj, site, "
                       "facebook, id_loja, config, hora_abertura, inscrmunicipal, qte_mesas, imprimecupom, numvias, "
                       "taxaextra_condo, taxa_servico, coord, valcouvert, ligacouvert, edicao FROM loja"));
    if (!q.exec()) {
        qCWarning(lcData) << "ler restaurante" << textoErro(q.lastError());
        return false;
    }
    // A null model is accepted; the call then only checks that the statement runs.
    if (modelo)
        modelo->setQuery(q);
    return true;
}

double QueryUtility::Loja::LerTaxaServico()
{
    QSqlQuery q;
    if (!q.exec(QStringLiteral("SELECT taxa_servico FROM loja")))
        return std::numeric_limits<double>::quiet_NaN();
    // With no row, the result is 0.0, so the shop charges no service. Not-a-number is kept for a
    // failed statement, so a caller can tell the two apart with std::isnan.
    return q.next() ? q.value(0).toDouble() : 0.0;
}

QString QueryUtility::Loja::LerSite()
{
    QSqlQuery q;
    if (!q.exec(QStringLiteral("select site from loja")) || !q.next())
        return QString();
    return q.value(0).toString();
}

bool QueryUtility::Loja::LerChaveEstacoes(QString *chave)
{
    QSqlQuery q;
    // If the table holds several rows, the one with the lowest id_loja is read, the same row the
    // write below targets.
    if (!q.exec(QStringLiteral("select chave_estacoes from loja order by id_loja limit 1"))) {
        qCWarning(lcData) << "ler chave das estações" << textoErro(q.lastError());
        return false;
    }
    *chave = q.next() ? q.value(0).toString() : QString();
    return true;
}

bool QueryUtility::Loja::GravarChaveEstacoesSeVazia(const QString &chave)
{
    QSqlQuery q;
    // The write happens only while the secret is empty. Once one is stored, later calls match no
    // row and still return true, so true does not tell whether this secret was the one kept.
    q.prepare(QStringLiteral("update loja set chave_estacoes=? where chave_estacoes='' order by id_loja limit 1"));
    q.addBindValue(chave);
    return q.exec();
}

QString QueryUtility::Loja::LerApelido(const QString &host)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select apelido from nickname where hostname=:hostname "));
    q.bindValue(QStringLiteral(":hostname"), host);
    QString apelido;
    if (!q.exec())
        return apelido;
    // When a host has several rows, the value from the last row read is returned; the select sets
    // no order.
    while (q.next())
        apelido = q.value(0).toString();
    return apelido;
}

bool QueryUtility::Loja::GravarApelido(const QString &apelido, const QString &host)
{
    // A station whose row holds an empty nickname is updated too, never given a second row.
    QSqlQuery existe;
    existe.prepare(QStringLiteral("select count(*) from nickname where hostname=:hostname"));
    existe.bindValue(QStringLiteral(":hostname"), host);
    if (!existe.exec() || !existe.next())
        return false;
    QSqlQuery q;
    if (existe.value(0).toInt() > 0)
        q.prepare(QStringLiteral("update nickname set apelido=:apelido where hostname=:hostname "));
    else
        q.prepare(QStringLiteral("insert into nickname (apelido, hostname) values (:apelido, :hostname) "));
    q.bindValue(QStringLiteral(":apelido"), apelido);
    q.bindValue(QStringLiteral(":hostname"), host);
    return q.exec();
}
