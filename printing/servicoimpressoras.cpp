/*
 * Carries out the printer-configuration writes as plain SQL, on the connection passed in or on the
 * default one. Most entry points first call podeConfigurarImpressoras, which logs the refused role
 * and answers false; rotearItens, rotearTodos, apagarFila and escolherImpressora skip that check.
 * Writes that touch several rows run inside a Transacao, return false at the first failed
 * statement and call commit() only after all of them succeeded. The single save and the bulk add
 * share inserir and ligar, so a new row gets the same columns either way.
 */
#include "printing/servicoimpressoras.h"

#include "core/globais.h"
#include "core/permissoes.h"
#include "core/registro.h"
#include "core/repeticao.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_config.h"
#include "data/qu_impressao.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The columns a new printer and a rewritten one both take.
void ligar(QSqlQuery &q, const EntradaImpressora &e)
{
    q.bindValue(QStringLiteral(":nome"), e.nome);
    q.bindValue(QStringLiteral(":host"), e.host);
    q.bindValue(QStringLiteral(":path"), e.path);
    q.bindValue(QStringLiteral(":indice"), e.indice);
    q.bindValue(QStringLiteral(":modelo"), e.modelo);
    // The drawer flag is bound as the integer 1 or 0, not as a bool.
    q.bindValue(QStringLiteral(":gaveta"), e.gaveta ? 1 : 0);
}

bool inserir(const EntradaImpressora &e, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // :nome is bound once and fills both nome_sistema and printer_name, so a fresh printer has one
    // name in both; the update below rewrites only printer_name.
    q.prepare(QStringLiteral(
        "INSERT INTO impressoras (nome_sistema, printer_name, hostname, path, fabricante, modelo, gaveta) "
        "VALUES(:nome, :nome, :host, :path, :indice, :modelo, :gaveta)"));
    ligar(q, e);
    if (!q.exec()) {
        qCWarning(lcPrinting) << "inserirImpressora:" << textoErro(q.lastError());
        return false;
    }
    return true;
}

// Who may change the printers (core/permissoes.h); a refusal writes nothing.
bool podeConfigurarImpressoras()
{
    if (Permissoes::autorizar(Acao::ConfigurarImpressoras))
        return true;
    qCWarning(lcPrinting) << "impressoras: escrita recusada ao papel" << sessao().tipo;
    return false;
}

} // namespace

bool ServicoImpressoras::gravarImpressora(const EntradaImpressora &e, const QSqlDatabase &db)
{
    if (!podeConfigurarImpressoras())
        return false;
    // Id 0 means the printer has no row yet and is inserted. Any other id rewrites that row, and
    // an id that matches no row still executes successfully.
    if (e.idImpressora == 0)
        return inserir(e, db);
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("update impressoras set printer_name=:nome, hostname=:host, path=:path, fabricante=:indice, "
                       "modelo=:modelo, gaveta=:gaveta where id_impressora=:id "));
    ligar(q, e);
    q.bindValue(QStringLiteral(":id"), e.idImpressora);
    if (q.exec())
        return true;
    qCWarning(lcPrinting) << "Impressoras::salvar:" << textoErro(q.lastError());
    return false;
}

bool ServicoImpressoras::acrescentarDoSistema(const QStringList &nomes, const QString &host, const QSqlDatabase &db)
{
    if (!podeConfigurarImpressoras())
        return false;
    // An empty list counts as success and opens no transaction.
    if (nomes.isEmpty())
        return true;
    Transacao transacao(db);
    if (!transacao)
        return false;
    // Each name becomes a row with only nome and host set; the other fields keep
    // EntradaImpressora's defaults (index 0, no drawer). The first failed insert returns before
    // commit().
    for (const QString &nome : nomes) {
        EntradaImpressora e;
        e.nome = nome;
        e.host = host;
        if (!inserir(e, db))
            return false;
    }
    return transacao.commit();
}

bool ServicoImpressoras::apagarImpressora(int idImpressora, const QSqlDatabase &db)
{
    if (!podeConfigurarImpressoras())
        return false;
    Transacao transacao(db);
    if (!transacao)
        return false;
    // The queued jobs and the station links are deleted before the printer row, all in one
    // transaction, and a failure in any of the three stops before commit().
    for (const char *sql :
         {"delete from fila_impressao where id_prt=:id", "delete from lugar_prt where id_impressora=:id",
          "delete from impressoras where id_impressora=:id "}) {
        QSqlQuery q(db);
        q.prepare(QLatin1String(sql));
        q.bindValue(QStringLiteral(":id"), idImpressora);
        if (!q.exec()) {
            qCWarning(lcPrinting) << "Apagar Impressora:" << textoErro(q.lastError());
            return false;
        }
    }
    return transacao.commit();
}

bool ServicoImpressoras::gravarServidor(int idServidor, const QString &host, const QString &ip, int porta)
{
    if (!podeConfigurarImpressoras())
        return false;
    // The server writes run on the default connection and take none as a parameter.
    QSqlQuery q;
    if (idServidor != 0) {
        q.prepare(
            QStringLiteral("UPDATE `servidores` SET `hostname`=:host,`ip`=:ip,`porta`=:porta WHERE idServer=:id "));
        q.bindValue(QStringLiteral(":id"), idServidor);
    } else {
        q.prepare(QStringLiteral("INSERT INTO `servidores` (`hostname`, `ip`, `porta`) VALUES (:host,:ip,:porta) "));
    }
    q.bindValue(QStringLiteral(":host"), host);
    q.bindValue(QStringLiteral(":ip"), ip);
    // The port is bound as text, so 9100 becomes "9100".
    q.bindValue(QStringLiteral(":porta"), QString::number(porta));
    if (q.exec())
        return true;
    qCWarning(lcPrinting) << "Cadastrar Servidores:" << textoErro(q.lastError());
    return false;
}

bool ServicoImpressoras::apagarServidor(int idServidor)
{
    if (!podeConfigurarImpressoras())
        return false;
    QSqlQuery q;
    q.prepare(QStringLiteral("DELETE FROM `servidores` WHERE idServer=:id "));
    q.bindValue(QStringLiteral(":id"), idServidor);
    // This failure is returned without a log line.
    return q.exec();
}

bool ServicoImpressoras::gravarConfiguracoes(const QList<QPair<int, QString>> &valores)
{
    if (!podeConfigurarImpressoras())
        return false;
    Transacao transacao;
    if (!transacao)
        return false;
    // Each pair is handed to GravarConfig as (tag, value); the first false ends the loop before
    // commit().
    for (const auto &v : valores)
        if (!QueryUtility::Config::GravarConfig(v.first, v.second))
            return false;
    return transacao.commit();
}

bool ServicoImpressoras::rotearItens(const QVariantList &idsItem, int mascara)
{
    Transacao transacao;
    if (!transacao)
        return false;
    // execBatch needs one value list per placeholder, all of the same length, so the mask is
    // repeated once for each id. For example, three ids with mask 5 give ["5","5","5"], and each
    // id is paired with "5".
    QVariantList valores;
    for (int i = 0; i < idsItem.size(); ++i)
        valores << QString::number(mascara);
    QSqlQuery q;
    q.prepare(QStringLiteral("update item set cean=:data where id_item=:id_item "));
    q.bindValue(QStringLiteral(":data"), valores);
    q.bindValue(QStringLiteral(":id_item"), idsItem);
    if (!q.execBatch()) {
        qCWarning(lcPrinting) << "ConfigPrt:" << textoErro(q.lastError());
        return false;
    }
    return transacao.commit();
}

bool ServicoImpressoras::rotearTodos(int mascara)
{
    QSqlQuery q;
    // There is no WHERE clause, so every item row gets the mask in one statement, outside any
    // transaction.
    q.prepare(QStringLiteral("update item set cean=:data"));
    q.bindValue(QStringLiteral(":data"), QString::number(mascara));
    if (q.exec())
        return true;
    qCWarning(lcPrinting) << "ConfigPrt:" << textoErro(q.lastError());
    return false;
}

bool ServicoImpressoras::apagarFila()
{
    return gravarNumaUnidade(QSqlDatabase::database(),
                             [] { return QueryUtility::Impressao::ApagarTodaFilaImpressao(); });
}

bool ServicoImpressoras::escolherImpressora(int codigo, int idImpressora, const QString &host)
{
    // The write is passed to gravarNumaUnidade on the default connection, with no role check, the
    // same as apagarFila above.
    return gravarNumaUnidade(QSqlDatabase::database(),
                             [&] { return QueryUtility::Impressao::GravarImpressora(codigo, idImpressora, host); });
}
